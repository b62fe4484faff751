#include "channel/external/program_folder.h"

#include <array>
#include <cerrno>

#include "picker/plain_name.h"
#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

constexpr std::array<std::string_view, 3> kDosExtensions{{".EXE", ".COM", ".BAT"}};

// Without its DOS extension, or empty when it has none.
std::string WithoutExtension(std::string_view word) {
  for (std::string_view ext : kDosExtensions) {
    if (word.size() > ext.size() && cp437::UpCase(std::string(word.substr(word.size() - ext.size()))) == ext) {
      return std::string(word.substr(0, word.size() - ext.size()));
    }
  }
  return {};
}

bool InFolder(const std::string& folder, const std::string& name, std::string* host) {
  return dos::HostPath(folder + "\\" + name, host) == dos::kOk && (dos::FileExists(folder + "\\" + name));
}

struct ErrnoCode {
  int error;
  int dos;
};

constexpr std::array<ErrnoCode, 7> kStartErrors{{
    {ENOENT, dos::kFileNotFound},
    {ENOTDIR, dos::kPathNotFound},
    {EACCES, dos::kAccessDenied},
    {EPERM, dos::kAccessDenied},
    {ENOEXEC, 11},  // invalid format
    {ENOMEM, 8},    // not enough memory
    {EAGAIN, 8},
}};

}  // namespace

FoundProgram FindProgram(std::string_view word, const std::string& folder) {
  FoundProgram found;
  if (!IsPlainName(word)) {
    found.result = Lookup::kNotPlain;
    return found;
  }
  std::string host;
  const std::string bare = WithoutExtension(word);
  if (!InFolder(folder, std::string(word), &host) && (bare.empty() || !InFolder(folder, bare, &host))) {
    found.result = Lookup::kMissing;
    return found;
  }
  found.result = platform::IsExecutableFile(host) ? Lookup::kFound : Lookup::kNotProgram;
  if (found.result == Lookup::kFound) found.hostPath = host;
  return found;
}

int DosStartError(int e) {
  for (const ErrnoCode& c : kStartErrors) {
    if (c.error == e) return c.dos;
  }
  return 31;  // general failure
}

}  // namespace qx::channel
