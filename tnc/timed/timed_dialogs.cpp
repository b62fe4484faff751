#include "tnc/timed/timed_dialogs.h"

#include <algorithm>
#include <array>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_dialogs.h"
#include "picker/file_names.h"
#include "picker/picker_setup.h"
#include "platform/cp437.h"
#include "platform/text_file.h"
#include "screen/layout_dialog.h"
#include "toolkit/dialog.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_control.h"
#include "toolkit/number_field.h"
#include "toolkit/template_field.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx::tnc {
namespace {

namespace key = tk::key;

// Controls of the list dialog.
constexpr int kEntryList = 1;
constexpr int kPreview = 2;

// The fields of an entry dialog, by type: the type's own, then channel and
// name. Each reads the dialog's controls in their order.
class EntryFields {
 public:
  virtual ~EntryFields() = default;
  // False when the dialog lacks the controls this code reads.
  virtual bool Find(tk::Dialog& d) = 0;
  virtual void Show(const TimedEntry& e) = 0;
  // False when a field holds no valid value (the time of day).
  virtual bool Read(TimedEntry& e) = 0;
  void SetName(const std::string& name) { name_->SetValue(name); }

 protected:
  template <typename T>
  static T* Control(tk::Dialog& d, int n) {
    return d.ControlCount() >= n ? d.As<T>(n) : nullptr;
  }
  bool FindCommon(tk::Dialog& d, int first) {
    channel_ = Control<tk::NumberField>(d, first);
    name_ = Control<tk::TextField>(d, first + 1);
    return channel_ != nullptr && name_ != nullptr;
  }
  void ShowCommon(const TimedEntry& e) {
    channel_->SetNumber(e.channel);
    name_->SetValue(e.name);
  }
  void ReadCommon(TimedEntry& e) {
    channel_->Commit();
    e.channel = static_cast<std::uint8_t>(std::clamp(channel_->Number(), 0, 255));
    e.name = cp437::UpCase(cp437::Cut(cp437::Trimmed(name_->Value()), TimedEntry::kNameWidth));
  }

 private:
  tk::TextField* name_ = nullptr;
  tk::NumberField* channel_ = nullptr;
};

class PairFields : public EntryFields {
 public:
  bool Find(tk::Dialog& d) override {
    first_ = Control<tk::TextField>(d, 1);
    second_ = Control<tk::TextField>(d, 2);
    content_ = Control<tk::TextField>(d, 3);
    return first_ && second_ && content_ && FindCommon(d, 4);
  }
  void Show(const TimedEntry& e) override {
    first_->SetValue(e.firstCall);
    second_->SetValue(e.secondCall);
    content_->SetValue(e.content);
    ShowCommon(e);
  }
  bool Read(TimedEntry& e) override {
    e.firstCall = cp437::UpCase(cp437::Cut(cp437::Trimmed(first_->Value()), TimedEntry::kCallWidth));
    e.secondCall = cp437::UpCase(cp437::Cut(cp437::Trimmed(second_->Value()), TimedEntry::kCallWidth));
    e.content = cp437::Cut(content_->Value(), TimedEntry::kContentWidth);
    ReadCommon(e);
    return true;
  }

 private:
  tk::TextField *first_ = nullptr, *second_ = nullptr, *content_ = nullptr;
};

class IntervalFields : public EntryFields {
 public:
  bool Find(tk::Dialog& d) override {
    interval_ = Control<tk::NumberField>(d, 1);
    countdown_ = Control<tk::NumberField>(d, 2);
    return interval_ && countdown_ && FindCommon(d, 3);
  }
  void Show(const TimedEntry& e) override {
    interval_->SetNumber(e.interval);
    countdown_->SetNumber(e.countdown);
    ShowCommon(e);
  }
  bool Read(TimedEntry& e) override {
    interval_->Commit();
    countdown_->Commit();
    e.interval = static_cast<std::uint16_t>(std::clamp(interval_->Number(), 0, 0xFFFF));
    e.countdown = static_cast<std::uint16_t>(std::clamp(countdown_->Number(), 0, 0xFFFF));
    ReadCommon(e);
    return true;
  }

 private:
  tk::NumberField *interval_ = nullptr, *countdown_ = nullptr;
};

class TimeFields : public EntryFields {
 public:
  bool Find(tk::Dialog& d) override {
    time_ = Control<tk::TemplateField>(d, 1);
    return time_ && FindCommon(d, 2);
  }
  void Show(const TimedEntry& e) override {
    time_->SetValue(e.time);
    ShowCommon(e);
  }
  bool Read(TimedEntry& e) override {
    const std::string time = TimeOfDay(time_->Value());
    if (time.empty()) return false;
    e.time = time;
    ReadCommon(e);
    return true;
  }

 private:
  tk::TemplateField* time_ = nullptr;
};

struct EntryKind {
  std::uint8_t type;
  int dialog;
  std::unique_ptr<EntryFields> (*make)();
};

constexpr std::array<EntryKind, 3> kEntryKinds{{
    {kTypePair, text::kDlgTimedPair, [] { return std::unique_ptr<EntryFields>(new PairFields); }},
    {kTypeInterval, text::kDlgTimedInterval, [] { return std::unique_ptr<EntryFields>(new IntervalFields); }},
    {kTypeTime, text::kDlgTimedTime, [] { return std::unique_ptr<EntryFields>(new TimeFields); }},
}};

// The types question 2 offers, in the order of its buttons.
constexpr std::array<std::uint8_t, 3> kAddTypes{kTypePair, kTypeInterval, kTypeTime};

// A new entry goes on the first port buffer when there is one: beacons and
// replies are sent unproto.
constexpr std::uint8_t kNewEntryChannel = 101;

class ListDialogRun {
 public:
  ListDialogRun(tk::Toolkit& tk, MessageCatalog& catalog, TimedTexts& list) : tk_(tk), catalog_(catalog), list_(list) {}

  void Run() {
    dialog_ = BuildDialog(tk_, catalog_, text::kDlgTimedList, screen::kStationDialogRegion);
    entries_ = dialog_->ControlCount() >= kEntryList ? dialog_->As<tk::ListControl>(kEntryList) : nullptr;
    preview_ = dialog_->ControlCount() >= kPreview ? dialog_->As<tk::ListControl>(kPreview) : nullptr;
    if (entries_ == nullptr || preview_ == nullptr) return;  // not the dialog this code reads
    entries_->SetAcceptCode(kTimedEdit);
    entries_->SetMoveCode(kTimedMoved);
    for (;;) {
      Rebuild();
      const int code = dialog_->Run();
      if (!Handle(code)) break;
    }
    dialog_->Close();
  }

 private:
  // 0-based; the list's size when nothing is selected.
  std::size_t Selected() const {
    const int h = entries_->List().Highlight();
    return h >= 1 ? static_cast<std::size_t>(h - 1) : list_.Entries().size();
  }

  void Rebuild() {
    std::vector<std::string>& items = entries_->List().Items();
    items.clear();
    for (const TimedEntry& e : list_.Entries()) items.push_back(TimedLine(e));
    entries_->List().SetHighlight(std::clamp(entries_->List().Highlight(), 1, std::max(1, static_cast<int>(items.size()))));
    std::vector<std::string>& lines = preview_->List().Items();
    lines.clear();
    const std::size_t at = Selected();
    if (at < list_.Entries().size()) {
      const std::string path = list_.TextPath(list_.Entries()[at]);
      if (!path.empty()) lines = PreviewLines(path);
    }
    preview_->List().SetHighlight(1);
    if (dialog_->IsOpen()) dialog_->Draw();
  }

  void Edit() {
    if (list_.Entries().empty()) {
      Ask(tk_, catalog_, text::kQstEditEmptyList);
      return;
    }
    const std::size_t at = Selected();
    if (at >= list_.Entries().size()) {
      Ask(tk_, catalog_, text::kQstEditNoSelection);
      return;
    }
    TimedEntry e = list_.Entries()[at];
    if (TimedEntryDialog(tk_, catalog_, list_, e)) list_.Replace(at, e);
  }

  void Add() {
    const int answer = Ask(tk_, catalog_, text::kQstTimedEntryType) - text::kAnswerFirst;
    if (answer < 0 || answer >= static_cast<int>(kAddTypes.size())) return;
    TimedEntry e;
    e.type = kAddTypes[static_cast<std::size_t>(answer)];
    e.channel = kNewEntryChannel;
    if (!TimedEntryDialog(tk_, catalog_, list_, e)) return;
    // Before the selected entry; into an empty list as its first.
    const std::size_t at = std::min(Selected(), list_.Entries().size());
    list_.Insert(at, e);
    entries_->List().SetHighlight(static_cast<int>(at) + 1);
  }

  void Delete() {
    if (list_.Entries().empty()) {
      Ask(tk_, catalog_, text::kQstDeleteEmptyList);
      return;
    }
    const std::size_t at = Selected();
    if (at >= list_.Entries().size()) {
      Ask(tk_, catalog_, text::kQstDeleteNoSelection);
      return;
    }
    list_.Remove(at);
  }

  // False when the dialog ends.
  bool Handle(int code) {
    switch (code) {
      case kTimedEdit: Edit(); return true;
      case kTimedAdd: Add(); return true;
      case kTimedDelete: Delete(); return true;
      case kTimedListHelp: Help(tk_, catalog_, text::kHelpTimedList); return true;
      case kTimedMoved: return true;
      default: return false;  // Close, or Esc
    }
  }

  tk::Toolkit& tk_;
  MessageCatalog& catalog_;
  TimedTexts& list_;
  std::unique_ptr<tk::Dialog> dialog_;
  tk::ListControl* entries_ = nullptr;
  tk::ListControl* preview_ = nullptr;
};

void PickText(TimedTexts& list, EntryFields& fields) {
  const std::string& directory = list.TextDirectory();
  std::string name = directory + "\\*.TXT";
  RestrictionScope restrict("TXT", directory);
  if (OpenFileDialog(name)) fields.SetName(cp437::Cut(NameOf(name), TimedEntry::kNameWidth));
}

}  // namespace

bool TimedWindowKey(TimedTexts& list, int code) {
  if (code == key::kEnter) {
    TimedListDialog(list);
    return true;
  }
  if (code == key::Alt('h')) {
    Help(text::kHelpTimedList);
    return true;
  }
  return false;
}

void TimedListDialog(tk::Toolkit& tk, MessageCatalog& catalog, TimedTexts& list) {
  ListDialogRun(tk, catalog, list).Run();
}

void TimedListDialog(TimedTexts& list) { TimedListDialog(tk::TheToolkit(), TheCatalog(), list); }

bool TimedEntryDialog(tk::Toolkit& tk, MessageCatalog& catalog, TimedTexts& list, TimedEntry& entry) {
  const EntryKind* kind = nullptr;
  for (const EntryKind& k : kEntryKinds)
    if (k.type == entry.type) kind = &k;
  if (kind == nullptr) return false;
  auto dialog = BuildDialog(tk, catalog, kind->dialog, screen::kStationDialogRegion);
  std::unique_ptr<EntryFields> fields = kind->make();
  if (!fields->Find(*dialog)) return false;
  // Test counts on this copy, so that Esc leaves the entry as it was.
  TimedEntry work = entry;
  fields->Show(work);
  for (;;) {
    const int code = dialog->Run();
    if (code == kTimedEntryHelp) {
      Help(tk, catalog, text::kHelpTimedEntry);
      continue;
    }
    if (code == kTimedPickText) {
      PickText(list, *fields);
      dialog->Draw();
      continue;
    }
    if (code == kTimedStore || code == kTimedTest) {
      if (!fields->Read(work)) {
        Ask(tk, catalog, text::kQstTimedBadTime);
        continue;
      }
      if (code == kTimedTest) {
        list.Fire(work, work.firstCall, work.secondCall);
        continue;
      }
      dialog->Close();
      entry = work;
      return true;
    }
    dialog->Close();
    return false;
  }
}

std::vector<std::string> PreviewLines(const std::string& dosPath) {
  std::vector<std::string> lines;
  platform::TextReader reader;
  if (reader.Open(dosPath) != 0) return lines;
  std::string line;
  while (static_cast<int>(lines.size()) < kPreviewLines && reader.ReadLine(&line, 255, 4096)) lines.push_back(line);
  reader.Close();
  return lines;
}

}  // namespace qx::tnc
