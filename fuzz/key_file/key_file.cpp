// The key-file reader and its lookups on arbitrary bytes: the file is read,
// keys taken from its own lines are looked up and set, and the rewrite must
// read back as the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/temp_drive.h"
#include "settings/key_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::PutFile("FUZZ.INI", data, size);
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
