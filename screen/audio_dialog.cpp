/*
 * Fills the audio dialog from the signal settings, runs it, and writes the values back only when
 * the operator stores them. Event boxes map to mask bits, and each time of day is split over an
 * hour and a minute field. The dialog is built from the catalog, so its controls are checked for
 * presence and type before anything is read or changed.
 */
#include "screen/audio_dialog.h"

#include <algorithm>
#include <array>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "screen/acoustic_signals.h"
#include "screen/dialog_run.h"
#include "screen/layout_dialog.h"
#include "toolkit/check_box_group.h"
#include "toolkit/dialog.h"
#include "toolkit/number_field.h"
#include "toolkit/radio_group.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

// Controls of dialog 20 in their order.
constexpr int kEvents = 1;
constexpr int kFromHour = 2, kFromMinute = 3, kToHour = 4, kToMinute = 5;
constexpr int kMode = 6;
// The order matters: indexes 0 and 1 form the start of the window, 2 and 3 its end.
constexpr std::array<int, 4> kTimeFields{kFromHour, kFromMinute, kToHour, kToMinute};

// The radio items: off, always, only inside the window.
constexpr std::array<std::uint8_t, 3> kModes{0, 1, 2};

// Returns the 1-based radio item. A mode such as 7 selects item 2 and is stored back as 1.
int ModeItem(std::uint8_t mode) {
  // Every mode other than off and the window sounds always.
  if (mode == 0) return 1;
  return mode == 2 ? 3 : 2;
}

}  // namespace

bool AudioDialog(tk::Toolkit& tk, MessageCatalog& catalog, AcousticSignals& signals) {
  auto dialog = BuildDialog(tk, catalog, text::kDlgAudio, kStationDialogRegion);
  // This kEvents is the control's number in the dialog; AcousticSignals::kEvents is the count of
  // events.
  auto* events = dialog->ControlCount() >= kEvents ? dialog->As<tk::CheckBoxGroup>(kEvents) : nullptr;
  std::array<tk::NumberField*, 4> times{};
  for (std::size_t i = 0; i < times.size(); ++i)
    times[i] = dialog->ControlCount() >= kTimeFields[i] ? dialog->As<tk::NumberField>(kTimeFields[i]) : nullptr;
  auto* mode = dialog->ControlCount() >= kMode ? dialog->As<tk::RadioGroup>(kMode) : nullptr;
  if (events == nullptr || mode == nullptr || std::find(times.begin(), times.end(), nullptr) != times.end())
    return false;  // not the dialog this code reads

  for (int i = 1; i <= AcousticSignals::kEvents; ++i) events->SetChecked(i, (signals.mask >> (i - 1)) & 1u);
  // Minute 1350 shows as 22 and 30.
  times[0]->SetNumber(signals.from / 60);
  times[1]->SetNumber(signals.from % 60);
  times[2]->SetNumber(signals.to / 60);
  times[3]->SetNumber(signals.to % 60);
  mode->SetSelected(ModeItem(signals.mode));

  if (!RunStoringDialog(*dialog, tk, catalog, text::kHelpAudioDialog)) return false;

  std::uint16_t mask = 0;
  for (int i = 1; i <= AcousticSignals::kEvents; ++i)
    if (events->Checked(i)) mask = static_cast<std::uint16_t>(mask | (1u << (i - 1)));
  // Bits of events beyond the boxes stay as they were.
  signals.mask = static_cast<std::uint16_t>((signals.mask & ~((1u << AcousticSignals::kEvents) - 1)) | mask);
  // Takes indexes into `times`, not control numbers. An entry of 24:00 gives 1440 and is cut to
  // 1439, the last minute of the day.
  auto minutes = [&times](int hour, int minute) {
    const int m = times[static_cast<std::size_t>(hour)]->Number() * 60 + times[static_cast<std::size_t>(minute)]->Number();
    return static_cast<std::uint16_t>(std::clamp(m, 0, static_cast<int>(AcousticSignals::kLastMinute)));
  };
  signals.from = minutes(0, 1);
  signals.to = minutes(2, 3);
  signals.mode = kModes[static_cast<std::size_t>(std::clamp(mode->Selected(), 1, 3) - 1)];
  return true;
}

bool AudioDialog() { return AudioDialog(tk::TheToolkit(), TheCatalog(), TheSignals()); }

}  // namespace qx::screen
