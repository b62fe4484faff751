#include "screen/layout_dialog.h"

#include <algorithm>
#include <array>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_dialogs.h"
#include "picker/file_names.h"
#include "picker/picker_setup.h"
#include "platform/cp437.h"
#include "screen/screen_layouts.h"
#include "toolkit/dialog.h"
#include "toolkit/list_control.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

// Controls of dialog 40 in their order.
constexpr int kColourList = 1;
constexpr int kNameField = 2;
constexpr int kDescriptionField = 3;

struct ColourKey {
  char letter;
  int action;
};
constexpr std::array<ColourKey, 4> kColourKeys{{{'a', 1}, {'z', 2}, {'s', 3}, {'x', 4}}};

using ColourStep = bool (*)(std::uint8_t&);
// A and Z step through all 256 attributes, S and X only the background.
constexpr std::array<ColourStep, 4> kColourSteps{
    [](std::uint8_t& v) { return v < 255 ? (++v, true) : false; },
    [](std::uint8_t& v) { return v > 0 ? (--v, true) : false; },
    [](std::uint8_t& v) { return v <= 239 ? (v = static_cast<std::uint8_t>(v + 16), true) : false; },
    [](std::uint8_t& v) { return v >= 16 ? (v = static_cast<std::uint8_t>(v - 16), true) : false; },
};

// Why a layout file that was opened is not loaded.
struct Refusal {
  LayoutRead read;
  int question;
};
constexpr std::array<Refusal, 3> kRefusals{{
    {LayoutRead::kNotLayout, text::kQstNotALayout},
    {LayoutRead::kShort, text::kQstLayoutTooShort},
    {LayoutRead::kReadError, text::kQstLayoutUnreadable},
}};

int RefusalQuestion(LayoutRead r) {
  for (const Refusal& f : kRefusals)
    if (f.read == r) return f.question;
  return text::kQstCannotOpen;
}

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? " " + s : s;
}

// "ABCabc" in the colour of the highlighted entry, next to the list.
class ColourSample : public tk::Control {
 public:
  ColourSample(int column, int row) : column_(column), row_(row) {}
  bool Focusable() const override { return false; }
  void Draw(tk::Dialog& d, bool) override { d.Screen().Write(d.X(column_), d.Y(row_), "ABCabc", attr); }
  tk::KeyResult HandleKey(tk::Dialog&, const tk::KeyEvent&) override { return tk::KeyResult::Ignored(); }
  std::uint8_t attr = 0x07;

 private:
  int column_, row_;
};

class LayoutDialogRun {
 public:
  LayoutDialogRun(ScreenLayouts& layouts, MessageCatalog& catalog) : layouts_(layouts), catalog_(catalog) {}

  void Run() {
    const Dialog layout = catalog_.ReadDialog(text::kDlgLayout);
    dialog_ = BuildDialog(layouts_.Tk(), layout, kStationDialogRegion);
    list_ = dialog_->ControlCount() >= kColourList ? dialog_->As<tk::ListControl>(kColourList) : nullptr;
    name_ = dialog_->ControlCount() >= kNameField ? dialog_->As<tk::TextField>(kNameField) : nullptr;
    description_ =
        dialog_->ControlCount() >= kDescriptionField ? dialog_->As<tk::TextField>(kDescriptionField) : nullptr;
    if (list_ == nullptr) return;  // a language file without the list has nothing to edit
    // Next to the list, below the two fields.
    int sampleColumn = 2, sampleRow = 1;
    if (!layout.controls.empty()) {
      sampleColumn = layout.controls.front().column + layout.controls.front().width + 3;
      sampleRow = layout.controls.front().row + 5;
    }
    sample_ = &dialog_->Add<ColourSample>(sampleColumn, sampleRow);
    list_->SetAcceptCode(kLayoutApply);
    list_->SetMoveCode(kLayoutMoved);
    dialog_->SetKeyFilter([this](tk::Dialog& d, const tk::KeyEvent& e) {
      const int action = ColourAction(e.code);
      if (action == 0 || d.Focus() != kColourList) return 0;
      action_ = action;
      return static_cast<int>(kLayoutColourKey);
    });
    labels_ = list_->List().Items();
    labels_.resize(kColourItems);
    for (std::string& l : labels_) l = l.substr(0, l.find('='));

    RestrictionScope restrict("SCR", layouts_.Directory());
    RebuildItems();
    for (;;) {
      ShowFields();
      const int code = dialog_->Run();
      if (description_ != nullptr) layouts_.SetDescription(description_->Value());
      if (!Handle(code)) break;
    }
    dialog_->Close();
  }

 private:
  int Selected() const { return std::clamp(list_->List().Highlight(), 1, kColourItems); }

  std::uint8_t* Entry(int item) {
    if (item <= ScreenColours::kEntries) return &layouts_.Colours().Entries()[static_cast<std::size_t>(item - 1)];
    return &layouts_.Tk().Colours()[static_cast<std::size_t>(item - ScreenColours::kEntries - 1)];
  }

  void RebuildItems() {
    std::vector<std::string>& items = list_->List().Items();
    items.resize(kColourItems);
    for (int i = 1; i <= kColourItems; ++i)
      items[static_cast<std::size_t>(i - 1)] = ColourItemText(labels_[static_cast<std::size_t>(i - 1)], *Entry(i));
  }

  void ShowFields() {
    if (name_ != nullptr) name_->SetValue(layouts_.Name());
    if (description_ != nullptr) description_->SetValue(layouts_.Description());
    sample_->attr = *Entry(Selected());
    if (dialog_->IsOpen()) dialog_->Draw();
  }

  // The dialog in the look the screen has now.
  void Recolour() {
    tk::Toolkit& tk = layouts_.Tk();
    dialog_->Window().SetColours(tk.Colour(tk::kDialogFrame), tk.Colour(tk::kDialogTitle), tk.Colour(tk::kDialogBody));
    list_->List().SetColours(tk.Colour(tk::kListText), tk.Colour(tk::kListHighlight), tk.Colour(tk::kListMarked),
                             tk.Colour(tk::kListMarkedHighlight));
  }

  void Load() {
    std::string name = layouts_.Directory() + "\\*.SCR";
    if (!OpenFileDialog(name)) return;
    // A layout name has eight characters: a longer file name would load the
    // layout of its first eight instead of the file chosen.
    const std::string file = name.substr(name.find_last_of("\\:") + 1);
    if (file.substr(0, file.rfind('.')) != NameOf(name)) {
      Ask(layouts_.Tk(), catalog_, text::kQstLayoutNameTooLong, name);
      return;
    }
    const std::string previous = layouts_.Name();
    layouts_.SetName(NameOf(name));
    // A damaged file leaves the screen as it is, under its old name.
    if (const LayoutRead r = layouts_.LoadAndApply(); r != LayoutRead::kRead) {
      const std::string path = layouts_.FilePath();
      layouts_.SetName(previous);
      Ask(layouts_.Tk(), catalog_, RefusalQuestion(r), path);
      return;
    }
    Recolour();
    RebuildItems();
  }

  void Save() {
    std::string name = layouts_.FilePath();
    if (!SaveFileDialog(name)) return;
    layouts_.SetName(NameOf(name));
    // The save dialog has already moved an older file to its backup and
    // left an empty file: rotating again would make the backup that file.
    // A name longer than a layout name is not that file, so the layout of
    // the cut name keeps its backup.
    const bool prepared = cp437::UpCase(layouts_.FilePath()) == cp437::UpCase(name);
    // The empty file the dialog made under the long name holds no layout.
    if (!prepared && SizeOfFile(name) == 0) DeleteFile(name);
    if (!layouts_.SaveLayout(!prepared)) Ask(layouts_.Tk(), catalog_, text::kQstCannotCreate, layouts_.FilePath());
  }

  void StepSelected() {
    const int item = Selected();
    std::uint8_t& v = *Entry(item);
    if (!StepColour(action_, v)) return;
    list_->List().Items()[static_cast<std::size_t>(item - 1)] = ColourItemText(labels_[static_cast<std::size_t>(item - 1)], v);
  }

  // False when the dialog ends.
  bool Handle(int code) {
    switch (code) {
      case kLayoutHelp: Help(layouts_.Tk(), catalog_, text::kHelpLayoutDialog); return true;
      case kLayoutLoad: Load(); return true;
      case kLayoutSave: Save(); return true;
      case kLayoutColourKey: StepSelected(); return true;
      case kLayoutMoved: return true;
      case kLayoutApply:
        layouts_.ApplyColours();
        Recolour();
        return true;
      default: return false;  // Close, or Esc
    }
  }

  ScreenLayouts& layouts_;
  MessageCatalog& catalog_;
  std::unique_ptr<tk::Dialog> dialog_;
  tk::ListControl* list_ = nullptr;
  tk::TextField* name_ = nullptr;
  tk::TextField* description_ = nullptr;
  ColourSample* sample_ = nullptr;
  std::vector<std::string> labels_;
  int action_ = 0;
};

}  // namespace

int ColourAction(int key) {
  if (key < 'A' || key > 'z') return 0;
  const char lower = static_cast<char>(key | 0x20);
  if (key > 'Z' && key < 'a') return 0;
  for (const ColourKey& k : kColourKeys)
    if (k.letter == lower) return k.action;
  return 0;
}

bool StepColour(int action, std::uint8_t& attr) {
  if (action < 1 || action > static_cast<int>(kColourSteps.size())) return false;
  return kColourSteps[static_cast<std::size_t>(action - 1)](attr);
}

std::string ColourItemText(std::string_view item, std::uint8_t attr) {
  const std::string_view label = item.substr(0, item.find('='));
  return std::string(label) + "=" + TwoDigits(attr % 16) + " " + TwoDigits(attr / 16);
}

void LayoutDialog(ScreenLayouts& layouts, MessageCatalog& catalog) { LayoutDialogRun(layouts, catalog).Run(); }

void LayoutDialog(ScreenLayouts& layouts) { LayoutDialog(layouts, TheCatalog()); }

}  // namespace qx::screen
