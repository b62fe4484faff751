// Dialog layouts of the language file turned into toolkit dialogs: one small
// builder per control kind.
#include <algorithm>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "toolkit/button.h"
#include "toolkit/check_box_group.h"
#include "toolkit/dialog.h"
#include "toolkit/list_control.h"
#include "toolkit/number_field.h"
#include "toolkit/radio_group.h"
#include "toolkit/template_field.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

// A control of a kind the station does not build: it keeps its place in
// the order the caller reads the controls by, and never takes the focus.
class UnknownControl : public tk::Control {
 public:
  bool Focusable() const override { return false; }
  void Draw(tk::Dialog&, bool) override {}
  tk::KeyResult HandleKey(tk::Dialog&, const tk::KeyEvent&) override { return tk::KeyResult::Ignored(); }
};

std::vector<tk::GroupItem> GroupItems(const DialogControl& c) {
  std::vector<tk::GroupItem> items;
  for (const DialogItem& item : c.items) items.push_back({item.hotKey, item.label});
  return items;
}

using ControlBuilder = void (*)(tk::Dialog&, const DialogControl&);

void AddButton(tk::Dialog& d, const DialogControl& c) {
  d.Add<tk::Button>(c.column, c.row, c.label, c.hotKey, c.exitCode);
}

void AddTextField(tk::Dialog& d, const DialogControl& c) {
  d.Add<tk::TextField>(c.column, c.row, c.width, c.maxLength, c.label);
}

void AddNumberField(tk::Dialog& d, const DialogControl& c) {
  d.Add<tk::NumberField>(c.column, c.row, c.width, c.low, c.high, c.label);
}

void AddTemplateField(tk::Dialog& d, const DialogControl& c) {
  d.Add<tk::TemplateField>(c.column, c.row, c.inputTemplate, c.label);
}

void AddCheckBoxes(tk::Dialog& d, const DialogControl& c) {
  d.Add<tk::CheckBoxGroup>(c.column, c.row, c.height, c.width, c.label, GroupItems(c));
}

void AddRadioButtons(tk::Dialog& d, const DialogControl& c) {
  d.Add<tk::RadioGroup>(c.column, c.row, c.height, c.width, c.label, GroupItems(c));
}

// A list's lines carry no hot keys, so only the labels are taken from its items. Unlike the other
// controls, the list is also handed the dialog itself.
void AddList(tk::Dialog& d, const DialogControl& c) {
  std::vector<std::string> lines;
  for (const DialogItem& item : c.items) lines.push_back(item.label);
  d.Add<tk::ListControl>(d, c.column, c.row, c.height, c.width, c.label, std::move(lines));
}

struct ControlKindEntry {
  std::uint8_t kind;
  ControlBuilder add;
};

// One row for each kind that is built; BuildDialog searches it by kind. A new kind needs its
// builder and a row here, or it is kept as an UnknownControl.
constexpr ControlKindEntry kBuilders[] = {
    {kButton, AddButton},
    {kTextField, AddTextField},
    {kNumberField, AddNumberField},
    {kTemplateField, AddTemplateField},
    {kCheckBoxGroup, AddCheckBoxes},
    {kRadioGroup, AddRadioButtons},
    {kList, AddList},
};

// A damaged header must still give a window on the screen.
tk::Rect WindowRect(const DialogHeader& h, int rows) {
  tk::Rect r;
  // The left and top edges stop two short of the screen's end. That leaves room for the right and
  // bottom edges at least two further on, and gives each clamp a lower bound no higher than its
  // upper one, as std::clamp requires. On 25 rows, top 200 and bottom 0 give rows 23 to 25. The
  // screen must have at least 3 rows.
  r.x1 = std::clamp<int>(h.left, 1, tk::kColumns - 2);
  r.y1 = std::clamp<int>(h.top, 1, rows - 2);
  r.x2 = std::clamp<int>(h.right, r.x1 + 2, tk::kColumns);
  r.y2 = std::clamp<int>(h.bottom, r.y1 + 2, rows);
  return r;
}

}  // namespace

// The other two overloads end here: one reads the layout from a catalog by number, the other also
// supplies the shared toolkit and catalog.
std::unique_ptr<tk::Dialog> BuildDialog(tk::Toolkit& tk, const Dialog& layout, std::uint8_t regionId,
                                        std::string_view titleArguments) {
  auto dialog = std::make_unique<tk::Dialog>(tk, regionId, WindowRect(layout.header, tk.Screen().Rows()),
                                             Fill(layout.header.title, titleArguments), tk::FrameStyle::kSingle);
  for (const DialogControl& c : layout.controls) {
    const auto entry = std::find_if(std::begin(kBuilders), std::end(kBuilders),
                                    [&c](const ControlKindEntry& e) { return e.kind == c.kind; });
    // Skipping an unknown kind would move the later controls up one place, so that the focus
    // number and the caller's numbering would point at the wrong ones.
    if (entry != std::end(kBuilders)) entry->add(*dialog, c);
    else dialog->Add<UnknownControl>();
  }
  // The focus is given as a control's number, so it is set once the controls are in the dialog.
  dialog->SetFocus(layout.header.focus);
  return dialog;
}

std::unique_ptr<tk::Dialog> BuildDialog(tk::Toolkit& tk, MessageCatalog& catalog, int n, std::uint8_t regionId,
                                        std::string_view titleArguments) {
  return BuildDialog(tk, catalog.ReadDialog(n), regionId, titleArguments);
}

std::unique_ptr<tk::Dialog> BuildDialog(int n, std::uint8_t regionId, std::string_view titleArguments) {
  return BuildDialog(tk::TheToolkit(), TheCatalog(), n, regionId, titleArguments);
}

}  // namespace qx
