// Runs a built tool as a user does and collects what it writes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qx::tools_test {

struct Result {
  std::string out;  // standard output, byte for byte
  int status = -1;  // exit code, or 128 + signal
};

// Environment changes: a value sets the variable, nullopt removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

Result RunProgram(const std::string& path, const std::vector<std::string>& args,
                  const Environment& env = {});

// The path of a built tool ("qth" -> <build>/tools/qth/qth).
std::string ToolPath(const std::string& directory, const std::string& name = "");

// A fresh directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

}  // namespace qx::tools_test
