#include "tnc/spy/spy_keys.h"

#include <algorithm>
#include <array>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "screen/dialog_run.h"
#include "screen/layout_dialog.h"
#include "settings/value_forms.h"
#include "tnc/port_record.h"
#include "toolkit/check_box_group.h"
#include "toolkit/dialog.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_control.h"
#include "toolkit/number_field.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx::tnc {
namespace {

namespace key = tk::key;

// Controls of the start dialog in their order.
constexpr int kFirstCall = 1, kSecondCall = 2, kPairList = 3, kOptions = 4;
constexpr int kOptionFile = 1, kOptionAutoClose = 2;
// Controls of the AutoSpy dialog.
constexpr int kCallsField = 1, kTimeoutField = 2;

struct KeyContext {
  Spy& spy;
  SpySlot& slot;
  const MonitorSource& monitors;
};

struct SpyKey {
  int code;
  void (*act)(KeyContext& k);
};

constexpr std::array<SpyKey, 4> kSpyKeys{{
    {key::kEnter,
     [](KeyContext& k) {
       SpyStartDialog(tk::TheToolkit(), TheCatalog(), k.spy, k.slot, k.monitors ? k.monitors() : std::vector<MonitorLines>{});
     }},
    {key::Ctrl('d'),
     [](KeyContext& k) {
       k.slot.autoClose = true;
       k.spy.StopSpy(k.slot);
     }},
    {key::Alt('o'), [](KeyContext& k) { AutoSpyDialog(tk::TheToolkit(), TheCatalog(), k.spy); }},
    {key::Alt('h'), [](KeyContext&) { Help(text::kHelpSpy); }},
}};

}  // namespace

bool HandleSpyKey(Spy& spy, SpySlot& slot, int code, const MonitorSource& monitors) {
  for (const SpyKey& k : kSpyKeys) {
    if (k.code != code) continue;
    KeyContext context{spy, slot, monitors};
    k.act(context);
    return true;
  }
  return false;
}

bool SpyStartDialog(tk::Toolkit& tk, MessageCatalog& catalog, Spy& spy, SpySlot& slot,
                    const std::vector<MonitorLines>& monitors) {
  if (slot.active) {
    if (Ask(tk, catalog, text::kQstStopSpy, slot.callA + "|" + slot.callB) != text::kAnswerFirst) return false;
    slot.autoClose = true;
    spy.StopSpy(slot);
  }
  auto dialog = BuildDialog(tk, catalog, text::kDlgSpyStart, screen::kStationDialogRegion, std::to_string(slot.number));
  auto control = [&dialog](int n) { return dialog->ControlCount() >= n ? &dialog->At(n) : nullptr; };
  auto* first = dynamic_cast<tk::TextField*>(control(kFirstCall));
  auto* second = dynamic_cast<tk::TextField*>(control(kSecondCall));
  auto* list = dynamic_cast<tk::ListControl*>(control(kPairList));
  auto* options = dynamic_cast<tk::CheckBoxGroup*>(control(kOptions));
  if (first == nullptr || second == nullptr || list == nullptr || options == nullptr) return false;

  const std::vector<SpyPair> pairs = HeardPairs(monitors);
  std::vector<std::string>& items = list->List().Items();
  items.clear();
  for (const SpyPair& p : pairs) items.push_back(PairLine(p, ThePortTable().Name(p.port)));
  // Enter or a double click on a pair starts it.
  list->SetAcceptCode(screen::kDialogStore);
  options->SetChecked(kOptionFile, true);
  options->SetChecked(kOptionAutoClose, slot.autoClose);

  if (!screen::RunStoringDialog(*dialog, tk, catalog, text::kHelpSpy)) return false;
  slot.toFile = options->Checked(kOptionFile);
  slot.autoClose = options->Checked(kOptionAutoClose);
  std::string a = cp437::UpCase(cp437::Trimmed(first->Value()));
  std::string b = cp437::UpCase(cp437::Trimmed(second->Value()));
  int port = 1;
  if (a.empty() || b.empty()) {
    const int picked = list->List().Highlight();
    if (picked < 1 || picked > static_cast<int>(pairs.size())) return false;
    const SpyPair& p = pairs[static_cast<std::size_t>(picked - 1)];
    a = p.first;
    b = p.second;
    port = p.port;
  }
  if (spy.Followed(a, b, port, &slot)) {
    Ask(tk, catalog, text::kQstSpyPairFollowed, a + "|" + b + "|" + ThePortTable().Name(port));
    slot.callA.clear();
    slot.callB.clear();
    return false;
  }
  spy.StartSpy(a, b, port, slot);
  return true;
}

bool AutoSpyDialog(tk::Toolkit& tk, MessageCatalog& catalog, Spy& spy) {
  auto dialog = BuildDialog(tk, catalog, text::kDlgAutoSpy, screen::kStationDialogRegion);
  auto* calls = dialog->ControlCount() >= kCallsField ? dialog->As<tk::TextField>(kCallsField) : nullptr;
  auto* timeout = dialog->ControlCount() >= kTimeoutField ? dialog->As<tk::NumberField>(kTimeoutField) : nullptr;
  if (calls == nullptr || timeout == nullptr) return false;  // not the dialog this code reads
  std::string joined;
  for (const std::string& c : spy.AutoSpyList()) joined += (joined.empty() ? "" : " ") + c;
  calls->SetValue(joined);
  timeout->SetNumber(spy.Timeout());
  if (!screen::RunStoringDialog(*dialog, tk, catalog, text::kHelpSpy)) return false;
  std::vector<std::string> words = SplitWords(calls->Value());
  if (words.size() > Spy::kAutoSpyCalls) words.resize(Spy::kAutoSpyCalls);
  spy.SetAutoSpy(words);
  spy.SetTimeout(static_cast<std::uint16_t>(std::clamp(timeout->Number(), 0, 65535)));
  return true;
}

}  // namespace qx::tnc
