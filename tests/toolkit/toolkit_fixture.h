// A toolkit on the headless display with its own poller and a fake clock.
#pragma once

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/poller.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() { platform::SetClock(&clock); }
  ~ToolkitTest() override { platform::SetClock(nullptr); }

  void Keys(std::initializer_list<int> codes) {
    for (int c : codes) tk.Input().Push(c);
  }

  platform::FakeClock clock;
  platform::Poller poller;
  HeadlessBackend display{50};
  Toolkit tk{display, poller};
};

}  // namespace qx::tk
