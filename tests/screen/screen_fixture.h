// A headless toolkit, a fake clock that only moves when told, and a tick
// service whose waits move that clock instead of sleeping.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "screen/tick_service.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::screen {

// The source tree: from ctest's environment, else where the build found it.
inline std::string SourceDir() {
  const char* dir = std::getenv("QX_SOURCE_DIR");
  return dir != nullptr ? dir : QX_TEST_SOURCE_DIR;
}

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    platform::SetClock(&clock);
    ticks.Resync();
    ticks.SetSleeper([this](int ms) { clock.AdvanceMs(ms); });
  }
  ~ScreenTest() override { platform::SetClock(nullptr); }

  // Lets `n` BIOS ticks pass and runs them.
  int Pass(std::uint32_t n) {
    clock.AdvanceTicks(n);
    return ticks.RunDue();
  }

  platform::FakeClock clock{platform::DateTime{2024, 5, 1, 12, 0, 0, 0, 3}};
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  tk::Toolkit tk{display, poller};
  TickService ticks;
  platform::RecordingSoundSink sink;
};

}  // namespace qx::screen
