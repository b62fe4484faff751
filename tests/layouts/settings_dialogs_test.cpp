/*
 * Drives the audio, station info and settings dialogs with scripted keys. A test fills a settings
 * object, queues steps with Then() and calls the dialog, which returns only when the keys have
 * closed it; the steps check the screen while it is open. A true result means the values were
 * accepted, and the object is then compared field by field. After Cancel or Esc the result is
 * false and the object must be unchanged. Steps have to be queued before the call, since the
 * dialog takes its keys from them.
 */
#include "layouts_fixture.h"
#include "messages/message_display.h"
#include "screen/acoustic_signals.h"
#include "screen/audio_dialog.h"
#include "screen/message_line.h"
#include "screen/station_info_dialog.h"
#include "settings/settings_dialog.h"
#include "settings/station_settings.h"

namespace qx::screen {
namespace {

class SettingsDialogsTest : public LayoutsTest {
 protected:
  // The screen row that holds `label`.
  std::string RowWith(const std::string& label) {
    // Gives the whole text of the first matching row, or an empty string, in which no value can be
    // found, so a missing label fails the test too.
    for (int y = 1; y <= display.Rows(); ++y)
      if (tk.Screen().Text(y).find(label) != std::string::npos) return tk.Screen().Text(y);
    return {};
  }
};

// A number field takes new digits after Ctrl-Y has emptied it.
std::vector<int> Number(int v) { return Keys({{key::Ctrl('y')}, Type(std::to_string(v))}); }

TEST_F(SettingsDialogsTest, AudioControlsShowTheSignalStateAndOkStoresThemBack) {
  AcousticSignals signals;
  // Event n is bit n - 1: 0x1005 has bits 0, 2 and 12.
  signals.mask = 0x1005;  // events 1, 3, 13
  signals.from = 22 * 60 + 15;
  signals.to = 6 * 60 + 5;
  signals.mode = 2;
  // Boxes: 1 and 3 on; Down to 2 and Space switches it on, Space on 3 off.
  Then("[X] Incoming connect", Keys({{key::kDown, key::kSpace, key::kDown, key::kSpace},
                                     {key::kTab}, Number(7), {key::kTab}, Number(45), {key::kTab},
                                     Number(23), {key::kTab, key::kTab, key::kDown, key::kSpace, key::kEnter}}),
       [this] {
         EXPECT_TRUE(OnScreen("[ ] Outgoing connect"));
         EXPECT_TRUE(OnScreen("[X] Event 13"));
         EXPECT_TRUE(OnScreen("(*) Only from"));
       });
  // The steps above are played inside this call, while the dialog waits for input.
  ASSERT_TRUE(AudioDialog(tk, TheCatalog(), signals));
  // 0x1005 with bit 1 set for event 2 and bit 2 cleared for event 3 gives 0x1003. Event 13 was not
  // touched and stays.
  EXPECT_EQ(signals.mask, 0x1003);
  // Times are kept in minutes since midnight: 7 * 60 + 45 = 465.
  EXPECT_EQ(signals.from, 7 * 60 + 45);
  // The minutes of the end time were passed over with Tab, so 5 stays from 6:05 while the hour
  // becomes 23.
  EXPECT_EQ(signals.to, 23 * 60 + 5);
  EXPECT_EQ(signals.mode, 1) << "the second radio item is 'always'";
}

TEST_F(SettingsDialogsTest, AudioModesMapToTheirRadioItems) {
  // Every mode other than off and the window sounds always.
  struct Case {
    std::uint8_t mode;
    const char* shown;
    std::uint8_t stored;
  } cases[] = {{0, "(*) Off", 0}, {1, "(*) Always", 1}, {2, "(*) Only from", 2}, {7, "(*) Always", 1}};
  for (const Case& c : cases) {
    AcousticSignals signals;
    signals.mode = c.mode;
    // Enter alone accepts the dialog, so the stored mode comes from the item shown: 7 is shown as
    // Always and comes back as 1.
    Then(c.shown, {key::kEnter});
    ASSERT_TRUE(AudioDialog(tk, TheCatalog(), signals));
    EXPECT_EQ(signals.mode, c.stored) << int(c.mode);
  }
}

TEST_F(SettingsDialogsTest, CancelAndEscLeaveEverythingAsItWas) {
  // Both ways out are tried, Esc and Alt-C.
  for (int k : {key::kEsc, key::Alt('c')}) {
    AcousticSignals signals;
    signals.mask = 0x0001;
    // Space switches off the box of event 1 before the dialog is left, so there is a change that
    // must be thrown away.
    Then("Audio", {key::kSpace, k});
    EXPECT_FALSE(AudioDialog(tk, TheCatalog(), signals));
    EXPECT_EQ(signals.mask, 0x0001);
  }
  StationSettings settings;
  settings.information[kInfCall] = "DL1ABC";
  // Tab leads to the second field, the callsign, which is overtyped before Esc.
  Then("DL1ABC", Keys({{key::kTab, key::Ctrl('y')}, Type("XX0XX"), {key::kEsc}}));
  EXPECT_FALSE(StationInfoDialog(tk, TheCatalog(), settings));
  EXPECT_EQ(settings.information[kInfCall], "DL1ABC");
}

TEST_F(SettingsDialogsTest, HelpShowsItsTextAndTheDialogGoesOn) {
  AcousticSignals signals;
  Then("Audio", {key::F(1)});
  // An empty text means that no screen check is made for this step.
  Then("", {key::kEsc});  // closes the help window
  // The dialog must be on the screen again after the help window, and must still take keys.
  Then("Audio", {key::kSpace, key::kEnter});
  ASSERT_TRUE(AudioDialog(tk, TheCatalog(), signals));
  EXPECT_EQ(signals.mask, 0x0001);
}

TEST_F(SettingsDialogsTest, StationInfoFieldsComeInTheDialogsOrderAndAreStoredInTheirKeys) {
  StationSettings settings;
  // The entries start as null pointers. A key added to the information table needs a value here
  // too, or the loop below would hand over a null.
  const char* values[kInformationCount] = {};
  values[kInfName] = "Anna", values[kInfCall] = "DL1ABC", values[kInfPlace] = "Bonn";
  values[kInfLocator] = "JO30LR", values[kInfBBS] = "DB0ABC", values[kInfFreq] = "144.800";
  values[kInfAnt] = "X50", values[kInfTran] = "FT-817", values[kInfSys] = "Linux", values[kInfBaddr] = "DL1ABC@DB0ABC";
  for (int i = 0; i < kInformationCount; ++i) settings.information[static_cast<std::size_t>(i)] = values[i];
  // Two Tabs lead from the first field to the third, three more to the sixth. Ctrl-Y empties a
  // field before the new text.
  std::vector<int> keys;
  // The third field (place) gets a name longer than 25 characters; the
  // sixth (frequency) a new value.
  keys = Keys({{key::kTab, key::kTab, key::Ctrl('y')}, Type("Bad Godesberg am Rhein, Nord"),
               {key::kTab, key::kTab, key::kTab, key::Ctrl('y')}, Type("433.650"), {key::kEnter}});
  Then("Station info", keys, [this] {
    // Label and value must stand in the same row, which a search of the whole screen would not
    // prove.
    for (auto [label, value] : {std::pair{"Name:", "Anna"}, {"Callsign:", "DL1ABC"}, {"Mailbox:", "DB0ABC"},
                                {"Antenna:", "X50"}, {"Packet addr.:", "DL1ABC@DB0ABC"}})
      EXPECT_NE(RowWith(label).find(value), std::string::npos) << label;
  });
  ASSERT_TRUE(StationInfoDialog(tk, TheCatalog(), settings));
  // The field stops after 25 characters, so the text ends with the N of Nord.
  EXPECT_EQ(settings.information[kInfPlace], "Bad Godesberg am Rhein, N");
  EXPECT_EQ(settings.information[kInfFreq], "433.650");
  EXPECT_EQ(settings.information[kInfName], "Anna");
  EXPECT_EQ(settings.information[kInfBaddr], "DL1ABC@DB0ABC");
}

class StationSettingsDialogTest : public LayoutsTest {
 protected:
  MessageLine line;
  // Hides the headless display of the base class: in these tests `display` is the notice display,
  // while OnScreen() goes on reading the base one. It is built from `line`, so that has to be
  // declared first.
  NoticeDisplay display{tk, line, TheCatalog()};
  StationSettings settings;
};

TEST_F(StationSettingsDialogTest, ControlsMapToTheSettingsAndTheMessageDisplay) {
  settings.DoIntro = true;
  // The box has the opposite sense of this field: true leaves it empty, and ticking it stores
  // false.
  settings.channelBarStyle = true;  // chan_barmode 0: the "plain bar" box is off
  settings.DetectBin = false;
  settings.Detect7p = true;
  settings.sysop_autothere = true;
  settings.screensaver = 5;
  settings.updateinterval = 3;
  settings.sysop_timeleave = 1000;
  settings.commandLead = "//";
  display.SetWaitTicks(54);
  // Confirms the starting mode, so that the change checked after the dialog is known to come from
  // box 5.
  ASSERT_EQ(display.Mode(), NoticeDisplay::kLineMode);
  // Box 2 on, box 5 off; new screensaver, update interval, message time,
  // away time and command lead.
  Then("[X] Intro fade", Keys({{key::kDown, key::kSpace, key::kDown, key::kDown, key::kDown, key::kSpace, key::kTab},
                              Number(12), {key::kTab}, Number(70000), {key::kTab}, Number(30), {key::kTab},
                              Number(0), {key::kTab, key::Ctrl('y')}, Type("##"), {key::kEnter}}),
       [this] {
         EXPECT_TRUE(OnScreen("[ ] Names in the channel bar"));
         EXPECT_TRUE(OnScreen("[X] Detect 7plus"));
         EXPECT_TRUE(OnScreen("[X] Message line"));
       });
  // One Tab leaves the group of boxes, and one more leads from each number field to the next, the
  // command lead coming last.
  ASSERT_TRUE(SettingsDialog(tk, TheCatalog(), settings, display));
  EXPECT_TRUE(settings.DoIntro);
  EXPECT_FALSE(settings.channelBarStyle) << "plain bar is chan_barmode 1";
  EXPECT_FALSE(settings.DetectBin);
  EXPECT_TRUE(settings.Detect7p);
  EXPECT_NE(display.Mode(), NoticeDisplay::kLineMode) << "the notices go to the popup";
  EXPECT_TRUE(settings.sysop_autothere);
  EXPECT_EQ(settings.screensaver, 12);
  // 70000 was typed; the result is the largest 16-bit value and not the remainder 70000 - 65536 =
  // 4464.
  EXPECT_EQ(settings.updateinterval, 65535) << "the field keeps its limit";
  EXPECT_EQ(display.WaitTicks(), 30);
  // Zero is a valid away time and must be stored, not taken for an empty field.
  EXPECT_EQ(settings.sysop_timeleave, 0);
  EXPECT_EQ(settings.commandLead, "##");
}

TEST_F(StationSettingsDialogTest, UntouchedFieldsKeepTheirValuesAndAnEmptyCommandLeadTheOldOne) {
  settings.commandLead = "//";
  settings.screensaver = 5;
  settings.updateinterval = 3;
  settings.sysop_timeleave = 1000;
  display.SetWaitTicks(54);
  // Five Tabs pass the boxes and the four number fields without typing. Only the command lead is
  // emptied, and Enter then accepts the dialog.
  Then("Station settings", Keys({{key::kTab, key::kTab, key::kTab, key::kTab, key::kTab, key::Ctrl('y'),
                                  key::kEnter}}));
  ASSERT_TRUE(SettingsDialog(tk, TheCatalog(), settings, display));
  // An empty lead is not stored, though the dialog itself returns true.
  EXPECT_EQ(settings.commandLead, "//");
  EXPECT_EQ(settings.screensaver, 5);
  EXPECT_EQ(settings.updateinterval, 3);
  EXPECT_EQ(display.WaitTicks(), 54);
  EXPECT_EQ(settings.sysop_timeleave, 1000);
}

}  // namespace
}  // namespace qx::screen
