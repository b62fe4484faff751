// The key-file reader and its lookups on arbitrary bytes: the file is read,
// keys taken from its own lines are looked up and set, and the rewrite must
// read back as the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "settings/key_file.h"

namespace {

// Never destroyed, so the clean-up at exit still finds it.
const std::filesystem::path& Root() {
  static const std::filesystem::path* root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-fuzz-key-XXXXXX").string();
    auto* dir = new std::filesystem::path(mkdtemp(pattern.data()));
    qx::dos::MapDrive('C', dir->string());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Root(), ignored);
    });
    return dir;
  }();
  return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& root = Root();
  {
    std::ofstream out(root / "FUZZ.INI", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  qx::KeyFile file;
  file.OpenKeyFile("C:\\FUZZ.INI");
  const std::vector<std::string> before = file.Lines();
  for (const std::string& line : before) {
    std::string key = line.substr(0, line.find('='));
    int number = file.FindKey(key);
    if (number != -1 && (number < 1 || static_cast<std::size_t>(number) > file.Lines().size())) std::abort();
    (void)file.GetNumber(key);
    (void)qx::ParseNumber(line);
  }
  if (!before.empty()) {
    std::string key = before.front().substr(0, before.front().find('='));
    file.SetText(key, before.back());
    file.SetNumber("fuzz_added", static_cast<std::int32_t>(size));
  }
  const std::vector<std::string> written = file.Lines();
  if (file.WriteKeyFile("C:\\FUZZ.INI") != 1) std::abort();
  file.OpenKeyFile("C:\\FUZZ.INI");
  if (file.Lines() != written) std::abort();
  file.CloseKeyFile();
  return 0;
}
