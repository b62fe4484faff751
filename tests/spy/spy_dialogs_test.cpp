// The spy's dialogs as the operator works them: a pair picked from what the
// monitor heard or typed, an active slot stopped first, a pair that another
// slot follows refused, the AutoSpy calls and time-out stored.
#include "tests/layouts/layouts_fixture.h"
#include "tnc/spy/spy_keys.h"

namespace qx::tnc {
namespace {

using screen::Keys;
using screen::Type;
namespace key = tk::key;

class SpyDialogs : public screen::LayoutsTest {
 protected:
  void SetUp() override {
    LayoutsTest::SetUp();
    std::filesystem::create_directories(Host("QX/SPY"));
    spy.SetDirectory("C:\\QX\\SPY");
    for (const char* h : {"fm DL1AAA to DB0BOX ctl I00^ pid F0", "fm DL2XYZ to CQ ctl UI^ pid F0",
                          "fm DL3CCC to DL4DDD ctl SABM+"})
      monitor.AddLine(std::string(1, static_cast<char>(channel::kMonitorHeader)) + h);
  }
  void TearDown() override {
    spy.CloseSpyFiles();
    LayoutsTest::TearDown();
  }
  bool Start(SpySlot& slot) { return SpyStartDialog(tk, TheCatalog(), spy, slot, {{1, &monitor}}); }

  Spy spy;
  channel::DisplayBuffer monitor{50};
};

TEST_F(SpyDialogs, APairPickedFromTheMonitorStartsTheSlot) {
  SpySlot& s = spy[0];
  // Newest first: the SABM pair, then DL1AAA; the UI frame is no pair.
  Then("Spy 1", {key::kTab, key::kTab, key::kDown, key::kEnter}, [this] {
    EXPECT_TRUE(OnScreen("DL3CCC\xFA\xFA\xFA <-> DL4DDD\xFA\xFA\xFA"));
    EXPECT_FALSE(OnScreen("DL2XYZ"));
    EXPECT_TRUE(OnScreen("[X] Write the spy file"));
    EXPECT_TRUE(OnScreen("[ ] End by itself"));
  });
  ASSERT_TRUE(Start(s));
  EXPECT_TRUE(s.active);
  EXPECT_EQ(s.callA, "DL1AAA");
  EXPECT_EQ(s.callB, "DB0BOX");
  EXPECT_EQ(s.spyPort, 1);
  EXPECT_TRUE(s.toFile);
  EXPECT_FALSE(s.autoClose);
  EXPECT_TRUE(std::filesystem::exists(Host("QX/SPY/DL1AAA/DB0BOX.SPY")));
}

TEST_F(SpyDialogs, TypedCallsWinAndTheOptionsAreTaken) {
  SpySlot& s = spy[4];
  Then("Spy 5", Keys({Type("dl5eee-2"), {key::kTab}, Type(" db0xyz"), {key::kTab, key::kTab, key::kSpace, key::kDown,
                                                                        key::kSpace, key::kEnter}}));
  ASSERT_TRUE(Start(s));
  EXPECT_EQ(s.callA, "DL5EEE-2");
  EXPECT_EQ(s.callB, "DB0XYZ");
  EXPECT_EQ(s.spyPort, 1);
  EXPECT_FALSE(s.toFile);
  EXPECT_TRUE(s.autoClose);
  EXPECT_FALSE(std::filesystem::exists(Host("QX/SPY/DL5EEE")));
  // Cancel and Esc change nothing.
  SpySlot& t = spy[5];
  for (int k : {key::kEsc, key::Alt('c')}) {
    Then("Spy 6", {k});
    EXPECT_FALSE(Start(t));
    EXPECT_FALSE(t.active);
  }
}

TEST_F(SpyDialogs, APairAnotherSlotFollowsIsRefused) {
  spy[0].toFile = false;
  spy.StartSpy("DL4DDD", "DL3CCC", 1, spy[0]);
  SpySlot& s = spy[1];
  Then("Spy 2", {key::kEnter});  // the newest pair, highlighted
  Then("DL3CCC and DL4DDD on  are followed already.", {key::kEnter});
  EXPECT_FALSE(Start(s));
  EXPECT_FALSE(s.active);
  EXPECT_TRUE(s.callA.empty());
}

TEST_F(SpyDialogs, AnActiveSlotIsStoppedOnlyWhenTheOperatorSaysSo) {
  SpySlot& s = spy[2];
  s.toFile = false;
  spy.StartSpy("DL1AAA", "DB0BOX", 1, s);
  for (int k : {key::Alt('n'), key::kEsc}) {
    Then("This slot follows DL1AAA and DB0BOX.", {k});
    EXPECT_FALSE(Start(s));
    EXPECT_TRUE(s.active) << k;
  }
  Then("This slot follows DL1AAA and DB0BOX.", {key::Alt('y')});
  Then("Spy 3", Keys({Type("DL7GGG"), {key::kTab}, Type("DL8HHH"), {key::kEnter}}));
  ASSERT_TRUE(Start(s));
  EXPECT_EQ(s.callA, "DL7GGG");
  EXPECT_TRUE(s.autoClose) << "the stop set it, and the box kept it";
}

TEST_F(SpyDialogs, AutoSpyStoresTheFirst25CallsAndTheTimeout) {
  spy.SetAutoSpy({"DL1AAA"});
  spy.SetTimeout(15);
  std::string calls;
  for (int i = 0; i < 23; ++i) calls += " k" + std::to_string(i) + "-1";
  Then("AutoSpy", Keys({{key::kEnd}, Type(calls + " db0abcdef last"), {key::kTab, key::Ctrl('y')}, Type("30"), {key::kEnter}}),
       [this] { EXPECT_TRUE(OnScreen("DL1AAA")); });
  ASSERT_TRUE(AutoSpyDialog(tk, TheCatalog(), spy));
  ASSERT_EQ(spy.AutoSpyList().size(), 25u);
  EXPECT_EQ(spy.AutoSpyList()[1], "K0");
  EXPECT_EQ(spy.AutoSpyList()[24], "DB0ABC");
  EXPECT_EQ(spy.Timeout(), 30);
  Then("AutoSpy", {key::Ctrl('y'), key::kEsc});
  EXPECT_FALSE(AutoSpyDialog(tk, TheCatalog(), spy));
  EXPECT_EQ(spy.AutoSpyList().size(), 25u);
}

}  // namespace
}  // namespace qx::tnc
