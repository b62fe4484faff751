/*
 * Lets the operator edit station settings in a dialog: current values go from the settings and the
 * notice display into the controls, and come back only when the dialog ends by storing. The option
 * boxes use a table of get and set functions in both directions, and the number fields an array
 * whose positions must mean the same when loaded and when stored. Only values in memory are
 * changed here; the caller learns from the result whether they were stored.
 */
#include "settings/settings_dialog.h"

#include <algorithm>
#include <array>
#include <limits>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/message_display.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "screen/dialog_run.h"
#include "screen/layout_dialog.h"
#include "settings/station_settings.h"
#include "toolkit/check_box_group.h"
#include "toolkit/dialog.h"
#include "toolkit/number_field.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

// Controls of dialog 17 in their order.
constexpr int kOptions = 1;
// Positions count from 1 and must match the dialog's layout.
constexpr int kScreensaver = 2, kUpdateInterval = 3, kMessageWait = 4, kTimeLeave = 5;
constexpr int kCommandLead = 6;
// The order here fixes the meaning of numbers[0] to numbers[3] below.
constexpr std::array<int, 4> kNumberFields{kScreensaver, kUpdateInterval, kMessageWait, kTimeLeave};

// The six options: how each is read from the station and stored back.
struct Option {
  // Both functions also take the display, because the line mode is kept there and not in the
  // settings.
  bool (*get)(const StationSettings&, const NoticeDisplay&);
  void (*set)(StationSettings&, NoticeDisplay&, bool);
};
// Entry i belongs to box i + 1, so the entries must stay in the order of the boxes.
constexpr std::array<Option, 6> kOptionBoxes{{
    {[](const StationSettings& s, const NoticeDisplay&) { return s.DoIntro; },
     [](StationSettings& s, NoticeDisplay&, bool on) { s.DoIntro = on; }},
    // The box says "plain bar": chan_barmode 1, the style flag cleared.
    {[](const StationSettings& s, const NoticeDisplay&) { return !s.channelBarStyle; },
     [](StationSettings& s, NoticeDisplay&, bool on) { s.channelBarStyle = !on; }},
    {[](const StationSettings& s, const NoticeDisplay&) { return s.DetectBin; },
     [](StationSettings& s, NoticeDisplay&, bool on) { s.DetectBin = on; }},
    {[](const StationSettings& s, const NoticeDisplay&) { return s.Detect7p; },
     [](StationSettings& s, NoticeDisplay&, bool on) { s.Detect7p = on; }},
    {[](const StationSettings&, const NoticeDisplay& d) { return d.Mode() == NoticeDisplay::kLineMode; },
     [](StationSettings&, NoticeDisplay& d, bool on) {
       const std::uint8_t mode = on ? NoticeDisplay::kLineMode : 0;
       // An unchanged mode keeps what is shown.
       if ((d.Mode() == NoticeDisplay::kLineMode) != on) d.SetDisplayMode(mode);
     }},
    {[](const StationSettings& s, const NoticeDisplay&) { return s.sysop_autothere; },
     [](StationSettings& s, NoticeDisplay&, bool on) { s.sysop_autothere = on; }},
}};

// Brings a typed number into the range of T: for a byte, 300 becomes 255 and -5 becomes 0. The
// largest T must itself fit a signed 32-bit number, as it does for the 8-bit and 16-bit types used
// here.
template <typename T>
T Within(std::int32_t v) {
  return static_cast<T>(std::clamp<std::int32_t>(v, 0, std::numeric_limits<T>::max()));
}

}  // namespace

bool SettingsDialog(tk::Toolkit& tk, MessageCatalog& catalog, StationSettings& settings, NoticeDisplay& display) {
  auto dialog = BuildDialog(tk, catalog, text::kDlgStationSettings, screen::kStationDialogRegion);
  const int n = dialog->ControlCount();
  // The count is checked before the control is asked for; a dialog with too few controls gives
  // null and is refused below.
  auto* options = n >= kOptions ? dialog->As<tk::CheckBoxGroup>(kOptions) : nullptr;
  std::array<tk::NumberField*, 4> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i)
    numbers[i] = n >= kNumberFields[i] ? dialog->As<tk::NumberField>(kNumberFields[i]) : nullptr;
  auto* lead = n >= kCommandLead ? dialog->As<tk::TextField>(kCommandLead) : nullptr;
  if (options == nullptr || lead == nullptr || std::find(numbers.begin(), numbers.end(), nullptr) != numbers.end())
    return false;  // not the dialog this code reads

  for (std::size_t i = 0; i < kOptionBoxes.size(); ++i)
    options->SetChecked(static_cast<int>(i) + 1, kOptionBoxes[i].get(settings, display));
  numbers[0]->SetNumber(settings.screensaver);
  numbers[1]->SetNumber(settings.updateinterval);
  numbers[2]->SetNumber(display.WaitTicks());
  numbers[3]->SetNumber(settings.sysop_timeleave);
  lead->SetValue(settings.commandLead);

  // Up to here only the controls were written, so leaving without storing changes neither the
  // settings nor the display.
  if (!screen::RunStoringDialog(*dialog, tk, catalog, text::kHelpStationSettings)) return false;

  for (std::size_t i = 0; i < kOptionBoxes.size(); ++i)
    kOptionBoxes[i].set(settings, display, options->Checked(static_cast<int>(i) + 1));
  settings.screensaver = Within<std::uint8_t>(numbers[0]->Number());
  settings.updateinterval = Within<std::uint16_t>(numbers[1]->Number());
  display.SetWaitTicks(Within<std::uint8_t>(numbers[2]->Number()));
  settings.sysop_timeleave = Within<std::uint16_t>(numbers[3]->Number());
  // Without a lead every typed line would be a command.
  if (!lead->Value().empty()) settings.commandLead = cp437::Cut(lead->Value(), StationSettings::kCommandLeadWidth);
  // An emptied lead field is no failure: the old lead stays and the other values are stored.
  return true;
}

}  // namespace qx
