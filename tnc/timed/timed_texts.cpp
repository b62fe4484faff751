/*
 * Holds the list of timed entries and decides when each one runs its script. TimedTick handles the
 * interval and time-of-day entries, PairHeard the pair entries, and both end in Fire, which fills
 * the channel's script variables, raises the count and calls the runner. While that runner is
 * active firing_ is set, and both entry points return at once, so ticks and headers arriving then
 * are dropped, not queued. Changes to the list and firings from those two redraw the buffer
 * through Show.
 */
#include "tnc/timed/timed_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "picker/plain_name.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace qx::tnc {
namespace {

// The list's buffer shows this many entries at most; the list itself keeps
// every one.
constexpr std::int32_t kShownLines = 500;
constexpr std::uint32_t kShownBytes = 64 * 1024;

// A call as the TNC writes it: upper case, SSID 0 without its "-0".
std::string CallOf(std::string_view call) {
  std::string c = cp437::UpCase(call);
  // Only a whole "-0" goes: "N0CALL-0" becomes "N0CALL", while "N0CALL-10" stays.
  if (c.size() > 2 && c.compare(c.size() - 2, 2, "-0") == 0) c.resize(c.size() - 2);
  return c;
}

// An empty first argument matches nothing, so an unset call in an entry or channel cannot equal an
// empty one heard.
bool SameCall(std::string_view a, std::string_view b) { return !a.empty() && CallOf(a) == CallOf(b); }

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return cp437::UpCase(text).find(cp437::UpCase(part)) != std::string::npos;
}

std::string FirstWord(const std::string& s) {
  const std::size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return s.substr(start, s.find(' ', start) - start);
}

std::uint32_t DateOf(const platform::DateTime& t) {
  return static_cast<std::uint32_t>(t.year * 10000 + t.month * 100 + t.day);
}

// A pair matches in both directions. With no second call, the first must be the source; the
// destination may then be anything.
bool PairMatches(const TimedEntry& e, std::string_view s, std::string_view d) {
  return (SameCall(e.firstCall, s) && (e.secondCall.empty() || SameCall(e.secondCall, d))) ||
         (SameCall(e.secondCall, s) && SameCall(e.firstCall, d));
}

}  // namespace

void TimedTexts::TimedTick() {
  if (firing_) return;
  const platform::DateTime now = platform::TheClock().LocalNow();
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", now.hour, now.minute);
  const std::uint32_t today = DateOf(now);
  // An index and a fresh size on each pass, not iterators, since a script runs inside the loop.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    TimedEntry& e = entries_[i];
    if (e.type == kTypeInterval) {
      if (e.countdown != 0) {
        --e.countdown;
      } else {
        // Reloaded before Fire, because the entry must not be touched once its script has run.
        e.countdown = e.interval;
        Fire(e);
      }
    } else if (e.type == kTypeTime && e.time == clock && e.firedDate != today) {
      // Once a day, also when the clock is set back over the minute.
      e.firedDate = today;
      Fire(e);
    }
    Show();
  }
}

void TimedTexts::PairHeard(std::string_view source, std::string_view destination,
                           const std::optional<std::string_view>& content) {
  if (firing_ || source.empty() || OwnCall(source)) return;
  // Copies: the script that runs may poll the monitor, which rewrites what
  // the views show.
  const std::string s(source), d(destination);
  const std::optional<std::string> info = content ? std::optional<std::string>(std::string(*content)) : std::nullopt;
  const std::int64_t now = platform::TheClock().MonotonicMs();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    TimedEntry& e = entries_[i];
    if (e.type != kTypePair || !PairMatches(e, s, d)) continue;
    // An entry with content needs an information part containing it, so a bare header never fires
    // it.
    if (!e.content.empty() && !(info && ContainsNoCase(*info, e.content))) continue;
    // A pair that talks a lot (or answers the reply) gets one a minute.
    if (e.firedMs >= 0 && now - e.firedMs < kPairPauseMs) continue;
    // Set before the script runs, so the pause counts from the start: fired at 100000, a frame at
    // 130000 is passed over and one at 160000 fires again. A negative firedMs means not fired yet.
    e.firedMs = now;
    Fire(e, s, d);
    Show();
  }
}

void TimedTexts::Fire(TimedEntry& e, std::string_view source, std::string_view destination) {
  channel::ChannelRecord* c = channel::TheChannelTable().ChannelByNumber(e.channel);
  const std::string path = TextPath(e);
  if (c != nullptr) {
    std::array<std::string, 10>& v = c->scriptVariables;
    // Variable 1 includes this firing for an interval entry but not for the others: with a count
    // of 4 they get "5" and "4". The cap keeps the 16-bit count from wrapping to 0.
    v[1] = std::to_string(e.type == kTypeInterval ? std::min(e.count + 1, 0xFFFF) : e.count);
    v[2] = v[3] = v[4] = "";
    if (e.type == kTypePair) {
      v[2] = std::string(source);
      v[3] = std::string(destination);
      v[4] = e.content;
    } else if (e.type == kTypeInterval) {
      v[2] = std::to_string(e.interval);
    } else if (e.type == kTypeTime) {
      v[2] = e.time;
    }
  }
  // Kept in a local because the type is needed after the script, when e may be gone.
  const bool pair = e.type == kTypePair;
  // Counted before the script runs: nothing of `e` is touched after it.
  e.count = static_cast<std::uint16_t>(std::min(e.count + 1, 0xFFFF));
  // The count has already gone up here, even if no channel, path or runner lets the script start.
  if (c == nullptr || path.empty() || !run_) return;
  firing_ = true;
  run_(*c, path);
  if (pair) c->Flush();
  firing_ = false;
}

void TimedTexts::Insert(std::size_t at, const TimedEntry& e) {
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(std::min(at, entries_.size())), e);
  Show();
}

void TimedTexts::Replace(std::size_t at, const TimedEntry& e) {
  if (at >= entries_.size()) return;
  entries_[at] = e;
  Show();
}

void TimedTexts::Remove(std::size_t at) {
  if (at >= entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  Show();
}

void TimedTexts::SetEntries(std::vector<TimedEntry> entries) {
  entries_ = std::move(entries);
  Show();
}

std::string TimedTexts::TextPath(const TimedEntry& e) const {
  // The empty path for any other name makes Fire skip the script, so such a name is never joined
  // to the directory.
  if (!IsPlainName(e.name)) return {};
  return textDirectory_ + "\\" + e.name + ".TXT";
}

bool TimedTexts::OwnCall(std::string_view call) const {
  channel::ChannelTable& table = channel::TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n)
    if (SameCall(table.Channel(n)->myCall, call)) return true;
  // Port buffers are numbered from 101 without gaps; the first number with no record ends the
  // loop.
  for (int n = 101; channel::ChannelRecord* b = table.ChannelByNumber(n); ++n)
    if (SameCall(b->myCall, call)) return true;
  return stationCall_ && SameCall(FirstWord(stationCall_()), call);
}

void TimedTexts::Show() {
  if (shown_ == nullptr) return;
  // Limits are only raised: a buffer already allowing 500 lines or more keeps its own, and a
  // larger byte budget is kept.
  if (shown_->MaxLines() < kShownLines) shown_->SetLimits(kShownLines, std::max(shown_->ByteBudget(), kShownBytes));
  shown_->ClearLines();
  for (const TimedEntry& e : entries_) shown_->AddLine(TimedLine(e));
  shown_->MarkNewText(true);
  channel::TheChannelServices().RefreshWindows();
}

}  // namespace qx::tnc
