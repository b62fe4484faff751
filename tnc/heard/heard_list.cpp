#include "tnc/heard/heard_list.h"

#include <algorithm>
#include <cstdio>

#include "channel/channel_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "tnc/port_record.h"

namespace qx::tnc {
namespace {

// Signal events of the heard list.
constexpr int kSignalBack = 10;
constexpr int kSignalNew = 11;
constexpr int kSignalGone = 12;
// History events.
constexpr int kHistoryNew = 4;
constexpr int kHistoryBack = 5;
constexpr int kHistoryGone = 6;

std::string Arguments(const HeardList::Entry& e) {
  return e.call + "|" + ThePortTable().Name(e.port) + "|" + std::to_string(e.port);
}

void Tell(bool shown, int format, int history, int signal, const HeardList::Entry& e) {
  channel::ChannelServices& services = channel::TheChannelServices();
  if (shown) services.ShowNotice(Fill(TheCatalog().FormatText(format), Arguments(e)));
  services.HistoryAdd(history, e.call + " (" + ThePortTable().Name(e.port) + ")");
  services.SignalEvent(signal);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Field d of an entry, at its natural length; `width` 0 for the plain form.
std::string Field(const HeardList::Entry& e, int d, std::size_t width) {
  const platform::DateTime t = platform::UnpackDateTime(e.time);
  auto number = [&](long n, bool zeros) {
    char b[32];
    std::snprintf(b, sizeof b, zeros ? "%0*ld" : "%*ld", static_cast<int>(width), n);
    return std::string(b);
  };
  auto left = [&](const std::string& s) { return width > s.size() ? s + std::string(width - s.size(), ' ') : s; };
  switch (d) {
    case 1: return number(t.year, true);
    case 2: return number(t.month, true);
    case 3: return number(t.day, true);
    case 4: return number(t.hour, true);
    case 5: return number(t.minute, true);
    case 6: return number(t.second, true);
    case 7: return number(e.count, false);
    case 8: return left(e.call);
    case 9: return number(e.port, false);
    case 10: return left(ThePortTable().Name(e.port));
    default: return {};
  }
}

}  // namespace

std::string HeardList::Line(const std::string& templ, const Entry& e) {
  std::string out;
  // The template's last character is not shown.
  const std::size_t end = templ.empty() ? 0 : templ.size() - 1;
  for (std::size_t i = 0; i < end;) {
    const char c = templ[i];
    if (c == '%' || c == '#') {
      std::size_t run = 1;
      if (c == '#') {
        while (i + run < end && templ[i + run] == '#') ++run;
      }
      int d = i + run < end ? HexDigit(templ[i + run]) : -1;
      const bool digit = d >= 0;
      if (d <= 0) d = 1;
      out += Field(e, d, c == '#' ? run : 0);
      i += run + (digit ? 1 : 0);
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

void HeardList::HeardUpdate(int port, std::string_view call) {
  const std::string who = cp437::Cut(call, kCallWidth);
  if (who.empty()) return;
  Entry entry;
  bool found = false;
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].port == port && entries_[i].call == who) {
      entry = entries_[i];
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      found = true;
      break;
    }
  }
  if (found) {
    entry.count = static_cast<std::uint16_t>(std::min<int>(entry.count + 1, 0xFFFF));
    if (entry.state == kGone) Tell(signals_[0], text::kFmtHeardAgain, kHistoryBack, kSignalBack, entry);
  } else {
    entry.count = 1;
    entry.call = who;
    entry.port = static_cast<std::uint8_t>(port);
    active_ += 1;
    Tell(signals_[1], text::kFmtHeardNew, kHistoryNew, kSignalNew, entry);
  }
  entry.state = kActive;
  entry.time = platform::TheClock().Now();
  entries_.push_back(entry);
  Show();
}

void HeardList::HeardAging() {
  active_ = 0;
  const platform::DosDateTime now = platform::TheClock().Now();
  for (std::size_t i = entries_.size(); i-- > 0;) {
    Entry& e = entries_[i];
    // Those before the first gone one were heard earlier still: gone too.
    if (e.state == kGone) break;
    active_ += 1;
    if (platform::DurationSeconds(e.time, now) / 60 <= limit_) continue;
    if (e.port == 0 || e.port > ThePortTable().Count()) e.port = 1;
    Tell(signals_[2], text::kFmtHeardGone, kHistoryGone, kSignalGone, e);
    e.state = kGone;
  }
  Show();
}

std::vector<channel::HeardStation> HeardList::Stations() const {
  std::vector<channel::HeardStation> list;
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    list.push_back({e->call, e->time, e->count, e->port, e->state == kActive});
  }
  return list;
}

std::vector<std::string> HeardList::Records() const {
  std::vector<std::string> records;
  for (const Entry& e : entries_) {
    const platform::DateTime t = platform::UnpackDateTime(e.time);
    std::string r(1, e.state);
    auto word = [&r](unsigned v) {
      r.push_back(static_cast<char>(v & 0xFF));
      r.push_back(static_cast<char>(v >> 8 & 0xFF));
    };
    word(static_cast<unsigned>(t.year));
    for (int v : {t.month, t.day, t.hour, t.minute, t.second}) r.push_back(static_cast<char>(v));
    word(e.count);
    const std::string call = cp437::Cut(e.call, kCallWidth);
    r.push_back(static_cast<char>(call.size()));
    r += call;
    r.append(kCallWidth - call.size(), ' ');
    r.push_back(static_cast<char>(e.port));
    records.push_back(std::move(r));
  }
  return records;
}

void HeardList::Restore(const std::vector<std::string>& records) {
  if (records.empty()) return;
  std::vector<Entry> entries;
  for (const std::string& r : records) {
    if (r.size() != kRecordBytes || (r[0] != kActive && r[0] != kGone)) continue;
    auto byte = [&r](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(r[i])); };
    const std::size_t length = byte(10);
    if (length == 0 || length > kCallWidth) continue;
    platform::DateTime t;
    t.year = static_cast<int>(byte(1) | byte(2) << 8);
    t.month = static_cast<int>(byte(3));
    t.day = static_cast<int>(byte(4));
    t.hour = static_cast<int>(byte(5));
    t.minute = static_cast<int>(byte(6));
    t.second = static_cast<int>(byte(7));
    Entry e;
    e.state = r[0];
    e.time = platform::PackDateTime(t);
    e.count = static_cast<std::uint16_t>(byte(8) | byte(9) << 8);
    e.call = r.substr(11, length);
    e.port = static_cast<std::uint8_t>(byte(20));
    entries.push_back(std::move(e));
  }
  entries_ = std::move(entries);
  active_ = 0;
  for (const Entry& e : entries_) active_ += e.state == kActive ? 1 : 0;
  Show();
}

void HeardList::Show() {
  if (shown_ == nullptr) return;
  const std::string templ = TheCatalog().FormatText(text::kFmtHeardEntry);
  shown_->ClearLines();
  for (const Entry& e : entries_) shown_->AddLine(std::string(1, static_cast<char>(channel::kStatus)) + Line(templ, e));
  // The buffer keeps as many as its limits let it: so does the list.
  while (entries_.size() > shown_->LineCount()) entries_.erase(entries_.begin());
  shown_->MarkNewText(true);
  channel::TheChannelServices().RefreshWindows();
}

}  // namespace qx::tnc
