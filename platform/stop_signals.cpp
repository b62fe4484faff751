/*
 * Turns the first stop signal into a note in g_stop and a wake-up of the poller, which the main
 * flow then finds through StopSignal. A stop noted by NoteStop counts as the first one too, so a
 * signal after it ends the process. The poller must outlive the handlers, up to
 * ReleaseStopSignals.
 */
#include "platform/stop_signals.h"

#include <signal.h>

#include <cerrno>
#include <csignal>

#include "platform/poller.h"

namespace qx::platform {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_stop = 0;
Poller* g_poller = nullptr;
void (*g_lastWords)() = nullptr;

void OnStopSignal(int signal) {
  const int savedErrno = errno;
  if (g_stop != 0) {
    // Asked twice: the orderly way is not getting anywhere.
    if (g_lastWords != nullptr) g_lastWords();
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one takes its default action once the
    // handler returns.
    raise(signal);
  }
  g_stop = signal;
  if (g_poller != nullptr) g_poller->Wake();
  errno = savedErrno;
}

}  // namespace

void CatchStopSignals(Poller& poller) {
  g_poller = &poller;
  struct sigaction action{};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (int s : kStopSignals) sigaction(s, &action, nullptr);
}

void ReleaseStopSignals() {
  for (int s : kStopSignals) std::signal(s, SIG_DFL);
  g_poller = nullptr;
}

void NoteStop(int signal) {
  if (g_stop == 0) g_stop = signal;
  if (g_poller != nullptr) g_poller->Wake();
}

void SetLastWords(void (*words)()) { g_lastWords = words; }

int StopSignal() { return g_stop; }

void ClearStop() { g_stop = 0; }

}  // namespace qx::platform
