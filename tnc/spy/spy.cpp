#include "tnc/spy/spy.h"

#include <algorithm>

#include "channel/channel_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_names.h"
#include "picker/plain_name.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "settings/value_forms.h"
#include "tnc/port_record.h"

namespace qx::tnc {
namespace {

// Signal events of the spy.
constexpr int kSignalLine = 5;
constexpr int kSignalStarted = 6;
constexpr int kSignalStopped = 7;

// The link frames a slot notes: the control field's beginning, the note.
struct LinkNote {
  std::string_view control;
  int message;
  bool ends;  // the link is down: a slot set to end by itself stops
};
constexpr LinkNote kLinkNotes[] = {
    {"DM", text::kMsgSpyDisconnectedMode, true},
    {"UA", text::kMsgSpyAcknowledge, false},
    {"DI", text::kMsgSpyDisconnectRequest, true},
    {"SA", text::kMsgSpyConnectRequest, false},
};

std::string CallOf(std::string_view call) { return cp437::UpCase(cp437::Cut(call, SpySlot::kCallWidth)); }

std::string Two(int v) { return ZeroPad(v, 2); }

}  // namespace

std::string WithoutSsid(std::string_view call) { return std::string(call.substr(0, call.find('-'))); }

Spy::Spy() {
  for (int i = 0; i < kSlots; ++i) slots_[static_cast<std::size_t>(i)].number = i + 1;
}

Spy::~Spy() { CloseSpyFiles(); }

SpySlot* Spy::Slot(int n) { return n >= 1 && n <= kSlots ? &slots_[static_cast<std::size_t>(n - 1)] : nullptr; }

void Spy::SetAutoSpy(const std::vector<std::string>& calls) {
  autoSpy_.clear();
  for (const std::string& c : calls) {
    if (autoSpy_.size() == kAutoSpyCalls) break;
    std::string call = AutoSpyCall(c);
    if (!call.empty()) autoSpy_.push_back(call);
  }
}

// --- the monitor's side -------------------------------------------------------------

int Spy::Match(std::string_view source, std::string_view destination, SpySlot** slot) {
  for (SpySlot& s : slots_) {
    if (!s.active) continue;
    const int direction = source == s.callA && destination == s.callB   ? 1
                          : source == s.callB && destination == s.callA ? 2
                                                                        : 0;
    if (direction != 0) {
      *slot = &s;
      return direction;
    }
  }
  return 0;
}

void Spy::Monitored(int port, std::string_view source, std::string_view destination, std::string_view control,
                    bool withInfo) {
  SpySlot* slot = nullptr;
  int direction = Match(source, destination, &slot);
  if (direction == 0 && !control.empty() && control[0] == 'I' && AutoSpy(source, destination, port))
    direction = Match(source, destination, &slot);
  if (direction == 0) return;
  SpyFrame(static_cast<std::uint8_t>(direction), control, *slot);
  if (withInfo && slot->active) current_ = slot;
}

void Spy::SpyFrame(std::uint8_t direction, std::string_view control, SpySlot& slot) {
  slot.lastActivity = platform::TheClock().Now();
  slot.frameDirection = direction;
  const std::string& sender = direction == 1 ? slot.callA : slot.callB;
  if (!control.empty() && control[0] == 'I') {
    if (control.size() > 2 && control[2] >= '0' && control[2] <= '7')
      slot.sequence = static_cast<std::uint8_t>(control[2] - '0');
  }
  slot.BeginFrame(direction, slot.sequence);
  for (const LinkNote& n : kLinkNotes) {
    if (control.substr(0, n.control.size()) != n.control) continue;
    Note(slot, sender + ":" + MessageText(n.message));
    if (n.ends && slot.autoClose) StopSpy(slot);
    return;
  }
}

void Spy::SpyInfo(std::string_view text, SpySlot& slot) {
  slot.lastActivity = platform::TheClock().Now();
  if (slot.frameDirection == 0) return;
  const bool repeat = slot.Repeats(text);
  slot.LineTaken(text, !repeat);
  if (!repeat) WriteLine(slot, slot.frameDirection, slot.sequence, text);
}

bool Spy::AutoSpy(std::string_view source, std::string_view destination, int port) {
  const std::string call = CallOf(WithoutSsid(source));
  for (const std::string& watched : autoSpy_) {
    if (watched.empty()) break;
    if (watched != call) continue;
    for (SpySlot& s : slots_) {
      if (s.active) continue;
      s.toFile = true;
      s.autoClose = true;
      StartSpy(source, destination, port, s);
      return true;
    }
    return false;
  }
  return false;
}

// --- the operator's side ------------------------------------------------------------

void Spy::StartSpy(std::string_view a, std::string_view b, int port, SpySlot& slot) {
  slot.lastActivity = platform::TheClock().Now();
  slot.callA = CallOf(a);
  slot.callB = CallOf(b);
  slot.spyPort = static_cast<std::uint8_t>(port);
  slot.active = true;
  slot.frameDirection = 0;
  slot.sequence = 0;
  slot.ForgetFrames();
  if (slot.toFile) OpenSpyFile(slot);
  const std::string description = Description(slot);
  channel::ChannelServices& services = channel::TheChannelServices();
  services.ShowNotice(Fill(MessageText(text::kMsgSpyStarted), description));
  services.SignalEvent(kSignalStarted);
  Note(slot, "");
  Note(slot, Fill(MessageText(text::kMsgSpyNoteStart), description));
  Note(slot, "");
}

void Spy::StopSpy(SpySlot& slot) {
  if (!slot.active || !slot.autoClose) return;
  const std::string description = Description(slot);
  channel::ChannelServices& services = channel::TheChannelServices();
  services.SignalEvent(kSignalStopped);
  services.ShowNotice(Fill(MessageText(text::kMsgSpyStopped), description));
  Note(slot, "");
  Note(slot, Fill(MessageText(text::kMsgSpyNoteStop), description));
  Note(slot, "");
  CloseSpyFile(slot);
  slot.toFile = false;
  slot.active = false;
  slot.callA.clear();
  slot.callB.clear();
  if (current_ == &slot) current_ = nullptr;
}

void Spy::SpyTimeoutCheck(SpySlot& slot) {
  if (!slot.autoClose || !slot.active) return;
  const std::int32_t seconds = platform::DurationSeconds(slot.lastActivity, platform::TheClock().Now());
  if (seconds / 60 < timeout_) return;
  slot.sequence = 0;
  Note(slot, MessageText(text::kMsgSpyTimeout));
  StopSpy(slot);
}

void Spy::SpyTimeoutChecks() {
  for (SpySlot& s : slots_) SpyTimeoutCheck(s);
}

bool Spy::Followed(std::string_view a, std::string_view b, int port, const SpySlot* except) const {
  const std::string ca = CallOf(a), cb = CallOf(b);
  for (const SpySlot& s : slots_) {
    if (&s == except || !s.active || s.spyPort != port) continue;
    if ((s.callA == ca && s.callB == cb) || (s.callA == cb && s.callB == ca)) return true;
  }
  return false;
}

// --- the spy file -------------------------------------------------------------------

std::string Spy::SpyFilePath(const SpySlot& slot) const {
  // The calls come from the air: only letters and digits make a name.
  const std::string folder = WithoutSsid(slot.callA), file = WithoutSsid(slot.callB);
  if (!IsPlainName(folder, NameKind::kCall) || !IsPlainName(file, NameKind::kCall)) return {};
  return WithBackslash(directory_) + folder + "\\" + file + ".SPY";
}

bool Spy::OpenSpyFile(SpySlot& slot) {
  CloseSpyFile(slot);
  const std::string path = SpyFilePath(slot);
  if (!path.empty()) {
    dos::MakeDirectory(DirOf(path));  // there already, or the append fails
    if (slot.spyFile.Append(path) == dos::kOk) return true;
  }
  // The slot goes on without a file; its S flag says so.
  slot.toFile = false;
  return false;
}

void Spy::CloseSpyFile(SpySlot& slot) {
  if (slot.spyFile.IsOpen()) slot.spyFile.Close();
}

void Spy::CloseSpyFiles() {
  for (SpySlot& s : slots_) CloseSpyFile(s);
}

// --- lines, description, title ------------------------------------------------------

void Spy::WriteLine(SpySlot& slot, std::uint8_t kind, std::uint8_t digit, std::string_view text) {
  if (slot.toFile && slot.spyFile.IsOpen()) {
    const std::string& prefix = TheCatalog().FormatText(text::kFmtSpyPrefixA + kind - 1);
    slot.spyFile.WriteOneLine(prefix + std::string(text));
    // The file can be followed while the slot runs, and a crash loses
    // nothing of it.
    slot.spyFile.Flush();
  }
  slot.AddRecord(kind, digit, text);
  slot.MarkNewText(true);
  channel::ChannelServices& services = channel::TheChannelServices();
  services.RefreshWindows();
  services.SignalEvent(kSignalLine);
}

void Spy::Note(SpySlot& slot, std::string_view text) {
  // What was sent before a change of the link is no guide to what follows.
  slot.ForgetFrames();
  WriteLine(slot, kSpyNote, 0, text);
}

std::string Spy::Description(const SpySlot& slot) const {
  const platform::DateTime t = platform::TheClock().LocalNow();
  return std::to_string(slot.number) + "|" + slot.callA + "|" + slot.callB + "|" + ThePortTable().Name(slot.spyPort) +
         "|" + Two(t.hour) + "|" + Two(t.minute) + "|" + Two(t.second) + "|" + Two(t.day) + "|" + Two(t.month) + "|" +
         std::to_string(t.year);
}

Spy::Title Spy::MakeTitle(const SpySlot& slot) const {
  std::string where = "?|??";
  if (slot.active) {
    const std::int32_t seconds = platform::DurationSeconds(slot.lastActivity, platform::TheClock().Now());
    where = ThePortTable().Name(slot.spyPort) + "|" + std::to_string(std::max<std::int32_t>(0, seconds / 60));
  }
  Title t;
  t.text = Fill(TheCatalog().FormatText(text::kFmtSpyTitle), std::to_string(slot.number) + "|" + slot.callA + "|" +
                                                                  slot.callB + "|" + where + "|" +
                                                                  std::to_string(slot.LineCount()));
  t.toFile = slot.toFile;
  t.autoClose = slot.autoClose;
  return t;
}

}  // namespace qx::tnc
