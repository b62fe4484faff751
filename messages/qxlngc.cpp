// qxlngc SOURCE OUTPUT: compiles a language source into a .lng file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "messages/language_compiler.h"
#include "platform/dos.h"

namespace {

// Appends the file to text in chunks until a read returns no bytes, which marks the end. After a
// read error text may hold the part read so far.
bool ReadWhole(const std::string& path, std::string* text) {
  qx::dos::File file;
  if (file.OpenHost(path) != qx::dos::kOk) return false;
  char buffer[65536];
  for (;;) {
    std::size_t got = 0;
    if (file.Read(buffer, sizeof buffer, &got) != qx::dos::kOk) return false;
    if (got == 0) return true;
    text->append(buffer, got);
  }
}

// Written beside the output and renamed, so that a failed run never leaves
// a half-written language file behind for the build to pick up.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  const std::string part = path + ".part";
  qx::dos::File file;
  if (file.CreateHost(part) != qx::dos::kOk) return false;
  const bool written = file.Write(bytes.data(), bytes.size()) == qx::dos::kOk;
  // Closed before the rename, since some systems refuse to rename or remove an open file.
  file.Close();
  std::error_code error;
  if (written) std::filesystem::rename(part, path, error);
  if (!written || error) {
    // Passing the error code selects the overload that does not throw; a failed removal is
    // ignored, as the result is false anyway.
    std::filesystem::remove(part, error);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qxlngc SOURCE OUTPUT\n  compiles a language source into a .lng file\n");
    // Wrong usage exits with 2, a failed read, compile or write with 1.
    return 2;
  }
  const std::string source = argv[1];
  const std::string output = argv[2];
  std::string text;
  if (!ReadWhole(source, &text)) {
    std::fprintf(stderr, "qxlngc: cannot read %s\n", source.c_str());
    return 1;
  }
  std::string bytes, error;
  if (!qx::CompileLanguage(text, &bytes, &error)) {
    // Errors arrive separated by newlines, and each is printed behind the source's name. Because
    // of the <=, an empty error text still prints one line.
    std::size_t start = 0;
    while (start <= error.size()) {
      const std::size_t end = error.find('\n', start);
      const std::string line = error.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::fprintf(stderr, "%s: %s\n", source.c_str(), line.c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return 1;
  }
  // Reached only after a successful compile, so a source with errors leaves an existing output
  // untouched.
  if (!WriteWhole(output, bytes)) {
    std::fprintf(stderr, "qxlngc: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
