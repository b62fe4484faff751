/*
 * Ends the process after a fault with a report on standard error. Uncaught exceptions and fatal
 * signals both lead to RunTimeError, which gives the screen back, prints the lines of the current
 * report kind and saves the state only for kStatusSaving. The report kind and the release callback
 * sit in function-local statics, so they have to be set before the fault comes.
 */
#include "core/exit_reports.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/state_files.h"
#include "platform/cp437.h"

namespace qx::core {
namespace {

ExitReport& Current() {
  static ExitReport report = ExitReport::kPlain;
  return report;
}

std::function<void()>& Release() {
  static std::function<void()> release;
  return release;
}

void Out(std::string_view line) {
  // A reason may quote what came from outside (an exception's text).
  const std::string text = cp437::ToUtf8Shown(line) + "\n";
  // Written straight to the descriptor, because RunTimeError leaves by _exit, which flushes no
  // stdio buffers.
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
}

void ReleaseScreen() {
  if (Release()) {
    // The callback is moved out and cleared before the call, so a fault inside it finds nothing to
    // release and goes on to the report.
    std::function<void()> release = std::move(Release());
    Release() = nullptr;
    release();
  }
}

void SaveStateQuietly() {
  static bool saving = false;  // a fault while saving must not save again
  if (saving) return;
  saving = true;
  TheStateFiles().SaveState({});
}

[[noreturn]] void OnTerminate() {
  std::string reason = "uncaught exception";
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      reason += std::string(": ") + x.what();
    } catch (...) {
    }
  }
  // 134 equals 128 + SIGABRT (6 on Linux), the code OnSignal gives for an abort.
  RunTimeError(reason, 134);
}

void OnSignal(int sig) {
  static volatile std::sig_atomic_t inside = 0;
  // SA_RESETHAND restores the default action only for the signal that came. A different one can
  // still arrive during the report and ends the process here, with 139 for SIGSEGV (11).
  if (inside) _exit(128 + sig);
  inside = 1;
  RunTimeError(std::string("signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")", 128 + sig);
}

}  // namespace

void SetExitReport(ExitReport report) { Current() = report; }
ExitReport CurrentExitReport() { return Current(); }
void SetScreenRelease(std::function<void()> release) { Release() = std::move(release); }

void InstallExitHandlers() {
  std::set_terminate(&OnTerminate);
  // An abort (a failed check of the library) and a quit from outside end
  // the station as a fault does: the screen given back, the state saved.
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) {
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

std::vector<std::string> RunTimeReportLines(ExitReport report) {
  if (report == ExitReport::kPlain) return {"Fatal error:"};
  return {"Fatal error!", "", "Trying to save status file..."};
}

void RunTimeError(std::string_view reason, int exitCode) {
  ReleaseScreen();
  const ExitReport report = Current();
  for (const std::string& line : RunTimeReportLines(report)) Out(line);
  if (report == ExitReport::kStatusSaving) {
    SaveStateQuietly();
    Out("");
    Out("DONE, reason:");
  }
  Out(std::string("Runtime error: ") + std::string(reason));
  _exit(exitCode);
}

void OutOfMemoryReport(const std::vector<std::string>& lines) {
  ReleaseScreen();
  for (const std::string& line : lines) Out(line);
  Out("Trying to save status file...");
  SaveStateQuietly();
  Out("DONE, shutting down...");
  Out("");
  // Unlike _exit in RunTimeError, this runs atexit handlers and static destructors.
  std::exit(2);
}

}  // namespace qx::core
