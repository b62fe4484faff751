// Runs a test's body in a child process: a station leaves its tables
// behind, and a fatal start or a kill ends the process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace qx::core {

// The child's exit status as waitpid gives it.
template <typename Body>
int InChild(Body body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace qx::core
