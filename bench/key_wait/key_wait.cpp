// CPU used by the key wait of an idle station: the idle hook has nothing to
// do and the tick service wakes the wait 18.2 times a second. Prints the
// share of one core used over the run (default 30 s; argument: seconds).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/poller.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"
#include "bench/cpu_time.h"

namespace {
using qx::bench::CpuSeconds;
}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
  qx::platform::Poller poller;
  qx::tk::HeadlessBackend display;
  qx::tk::Toolkit tk(display, poller);
  qx::platform::Clock& clock = qx::platform::TheClock();
  const std::int64_t start = clock.MonotonicMs();
  const std::int64_t end = start + static_cast<std::int64_t>(seconds * 1000);
  long idleCalls = 0, ticks = 0;
  std::int64_t nextTick = start + 55;
  tk.Input().AddDeadline([&] { return nextTick; });
  tk.Input().SetIdle([&] {
    ++idleCalls;
    const std::int64_t now = clock.MonotonicMs();
    while (now >= nextTick) {
      nextTick += 55;
      ++ticks;
    }
    if (now >= end) tk.Input().Push(27);
    return false;
  });
  const double cpu0 = CpuSeconds();
  tk.Input().GetKey();
  const double cpu = CpuSeconds() - cpu0;
  const double wall = static_cast<double>(clock.MonotonicMs() - start) / 1000.0;
  std::printf("key wait: %.1f s wall, %.3f s CPU, %.3f %% of a core, %ld idle calls, %ld ticks\n", wall, cpu,
              100.0 * cpu / wall, idleCalls, ticks);
  return 0;
}
