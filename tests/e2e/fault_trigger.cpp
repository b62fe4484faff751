/*
 * Hooks into the toolkit's idle calls to crash the program on demand, and swaps in a state store
 * that only leaves a marker. Unless the environment names a trigger file, arming changes nothing.
 */
#include "tests/e2e/fault_trigger.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/state_files.h"
#include "toolkit/toolkit.h"

namespace qx::testing {
namespace {

// Marks that the report asked for the state to be saved.
class MarkingStateFiles : public core::StateFiles {
 public:
  explicit MarkingStateFiles(std::string path) : path_(std::move(path)) {}
  bool SaveState(const core::StateProgress&) override {
    std::ofstream(path_) << "saved\n";
    return true;
  }

 private:
  std::string path_;
};

}  // namespace

void ArmFaultTrigger(tk::Toolkit& tk) {
  const char* file = std::getenv("QX_TEST_FAULT_FILE");
  if (file == nullptr || *file == '\0') return;
  const std::string trigger = file;
  // "/tmp/t/go" gives "/tmp/t/"; without a slash, npos + 1 wraps to 0 and the marker lands in the
  // working directory.
  const std::string dir = trigger.substr(0, trigger.find_last_of('/') + 1);
  // Static, because the pointer registered below must outlive this call.
  static MarkingStateFiles states(dir + "saved");
  core::SetStateFiles(&states);
  tk::KeyInput::IdleHook idle = tk.Input().Idle();
  tk.Input().SetIdle([idle, trigger]() -> bool {
    if (access(trigger.c_str(), R_OK) == 0) {
      std::string how;
      std::ifstream(trigger) >> how;
      if (how == "signal") std::raise(SIGSEGV);
      if (how == "abort") std::abort();
      if (how == "quit") std::raise(SIGQUIT);
      if (how == "throw") throw std::runtime_error("provoked by the test");
    }
    // An unknown or empty word falls through to the earlier hook, and the file is read again next
    // time.
    return idle ? idle() : false;
  });
}

}  // namespace qx::testing
