/*
 * Runs a program in a child process with an adjusted environment, gathers its standard output
 * through a pipe, and manages scratch directories for test files. The argument and environment
 * arrays are built before the fork, so the child only redirects its output and calls execve. The
 * parent reads to the end before waiting, since a child blocked on a full pipe would not exit.
 */
#include "tests/tools/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace qx::tools_test {

Result RunProgram(const std::string& path, const std::vector<std::string>& args,
                  const Environment& env) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [name, value] : env) {
    if (value) {
      vars[name] = *value;
    } else {
      vars.erase(name);
    }
  }
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : vars) envStrings.push_back(name + "=" + value);
  // Pointers are taken only once envStrings is complete, as its growth could move the characters.
  std::vector<char*> envp;
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{path};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  Result result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held this write end open, read would never report the end of the output.
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by signal 9 gives 137; a failed execve gives 127.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string ToolPath(const std::string& directory, const std::string& name) {
  const char* build = std::getenv("QX_BINARY_DIR");
  // An empty QX_BINARY_DIR counts as unset.
  return std::string(build != nullptr && *build != '\0' ? build : QX_TOOLS_BINARY_DIR) +
         "/tools/" + directory + "/" +
         (name.empty() ? directory : name);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qx-tools-XXXXXX").string();
  // mkdtemp fills in the X's in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  const std::filesystem::path file = std::filesystem::path(path_) / name;
  // The name may hold folders, as in "spk/1.spk".
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file.string();
}

}  // namespace qx::tools_test
