#include "screen/station_info_dialog.h"

#include <array>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "screen/dialog_run.h"
#include "screen/layout_dialog.h"
#include "settings/station_settings.h"
#include "toolkit/dialog.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

// The dialog's fields in their order; the settings keep them in another.
constexpr std::array<StationInformation, kInformationCount> kFieldOrder{
    kInfName, kInfCall, kInfPlace, kInfLocator, kInfBBS, kInfFreq, kInfAnt, kInfTran, kInfSys, kInfBaddr};

}  // namespace

bool StationInfoDialog(tk::Toolkit& tk, MessageCatalog& catalog, StationSettings& settings) {
  auto dialog = BuildDialog(tk, catalog, text::kDlgStationInfo, kStationDialogRegion);
  std::array<tk::TextField*, kInformationCount> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    fields[i] = dialog->ControlCount() >= n ? dialog->As<tk::TextField>(n) : nullptr;
    if (fields[i] == nullptr) return false;  // not the dialog this code reads
    fields[i]->SetValue(settings.information[kFieldOrder[i]]);
  }
  if (!RunStoringDialog(*dialog, tk, catalog, text::kHelpStationInfo)) return false;
  for (std::size_t i = 0; i < fields.size(); ++i)
    settings.information[kFieldOrder[i]] = cp437::Cut(fields[i]->Value(), StationSettings::kInformationWidth);
  return true;
}

bool StationInfoDialog(StationSettings& settings) { return StationInfoDialog(tk::TheToolkit(), TheCatalog(), settings); }

}  // namespace qx::screen
