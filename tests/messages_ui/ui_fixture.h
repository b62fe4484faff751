// A toolkit on the headless display with a fake clock and a language file
// compiled from a small source; what the operator does while a box waits
// for a key is a list of steps run from the key wait's idle hook.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "platform/poller.h"
#include "tests/messages/language_fixture.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::testing {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    platform::SetClock(&clock);
    tk.Input().SetIdle([this] { return Step(); });
  }
  ~UiTest() override { platform::SetClock(nullptr); }

  void Open(const std::string& items) {
    ASSERT_EQ(catalog.OpenBytes(CompileOrFail(items)), MessageCatalog::kOpened);
  }
  void Keys(std::initializer_list<int> codes) {
    for (int c : codes) tk.Input().Push(c);
  }
  // One step each time the key wait finds no key.
  void WhenWaiting(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool StepsLeft() const { return !steps_.empty(); }

  // The row of the screen whose text contains `text`, or 0.
  int RowWith(const std::string& text) const {
    for (int y = 1; y <= screen().Rows(); ++y)
      if (screen().Text(y).find(text) != std::string::npos) return y;
    return 0;
  }
  const tk::TextScreen& screen() const { return const_cast<tk::Toolkit&>(tk).Screen(); }

  platform::FakeClock clock;
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  tk::Toolkit tk{display, poller};
  MessageCatalog catalog;

 private:
  bool Step() {
    if (steps_.empty()) {
      ADD_FAILURE() << "the box waited for a key that no step gives";
      tk.Input().Push(tk::key::kEsc);
      return false;
    }
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return false;
  }
  std::deque<std::function<void()>> steps_;
};

}  // namespace qx::testing
