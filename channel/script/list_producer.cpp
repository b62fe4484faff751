// The entries of &LIST: a directory of the caller's file area (D), the
// heard list by time (H) or by count (P).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "channel/transfer_progress.h"

#include "channel/script/script_paths.h"
#include "channel/script/script_run.h"
#include "channel/variables/station_facts.h"
#include "platform/dos.h"
#include "tnc/port_record.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

// Far more than a caller's directory or the heard list holds; a list
// never grows without bound.
constexpr std::size_t kMostEntries = 4096;
constexpr std::int32_t kMostPlaces = 255;

using Producer = ListEntries (*)(ScriptRun& run, std::string_view argument);

// Each flag has a fixed place, so a read-only file with the archive flag gives "R..A".
std::string Attributes(std::uint8_t a) {
  std::string s = "....";
  if (a & dos::kReadOnly) s[0] = 'R';
  if (a & dos::kHidden) s[1] = 'H';
  if (a & dos::kSystem) s[2] = 'S';
  if (a & dos::kArchive) s[3] = 'A';
  return s;
}

// Lists the matches in the order the search finds them and counts directories, files and bytes as
// it goes. At kMostEntries the search stops, so the counts cover just the entries listed.
ListEntries Directory(ScriptRun& run, std::string_view argument) {
  ListEntries list;
  int directories = 0, files = 0;
  std::int64_t total = 0;
  // Fills in the totals on both ways out, so a path that AreaPath turns down still reports zeros.
  auto counts = [&] {
    list.after[1] = std::to_string(directories);
    list.after[2] = std::to_string(files);
    list.after[3] = std::to_string(total);
    return list;
  };
  const std::optional<std::string> pattern = AreaPath(run.macro->fileDir, argument.empty() ? "*.*" : argument, true);
  if (!pattern) return counts();
  dos::SearchRec rec;
  for (int r = dos::FindFirst(*pattern, dos::kAnyFile & ~dos::kVolumeId, &rec); r == dos::kOk && list.entries.size() < kMostEntries;
       r = dos::FindNext(&rec)) {
    if (rec.name == "." || rec.name == "..") continue;
    const bool directory = (rec.attributes & dos::kDirectory) != 0;
    const platform::DateTime t = platform::UnpackDateTime(rec.time);
    ScriptVariables v;
    v[0] = directory ? "[" + rec.name + "]" : rec.name;
    v[1] = directory ? "<DIR>" : std::to_string(rec.size);
    v[2] = Digits(t.year, 4, true);
    v[3] = Digits(t.month, 2, true);
    v[4] = Digits(t.day, 2, true);
    v[5] = Digits(t.hour, 2, true);
    v[6] = Digits(t.minute, 2, true);
    v[7] = Digits(t.second, 2, true);
    v[8] = Attributes(rec.attributes);
    list.entries.push_back(v);
    (directory ? directories : files) += 1;
    total += rec.size;
  }
  dos::FindClose(&rec);
  return counts();
}

// Name and place from the station's user file; empty when it has none.
std::pair<std::string, std::string> NameAndPlace(const std::string& call) {
  if (UserFileName(call).empty() || !dos::FileExists(UserFileName(call))) return {};
  UserRecord user;
  LoadUser(call, user);
  return {user.name, user.place};
}

// Takes stations from the front of what Heard delivers, without sorting here.
ListEntries HeardByTime(ScriptRun&, std::string_view argument) {
  ListEntries list;
  const std::vector<HeardStation> heard = TheStationFacts().Heard();
  if (heard.empty()) return list;
  // An argument below 1 still gives one station, one above the number heard gives them all. The
  // empty list must be dealt with before this, as clamp needs a lower bound that is not above the
  // upper.
  const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(NumberValue(argument), 1, static_cast<std::int32_t>(heard.size())));
  for (std::size_t i = 0; i < n; ++i) {
    const HeardStation& h = heard[i];
    const platform::DateTime t = platform::UnpackDateTime(h.lastHeard);
    const auto [name, place] = NameAndPlace(h.call);
    ScriptVariables v;
    v[0] = Digits(t.hour, 2, true) + ":" + Digits(t.minute, 2, true) + ":" + Digits(t.second, 2, true);
    v[1] = std::to_string(h.count);
    v[2] = h.call;
    // A port missing from the table shows as "?", while v[6] still gives its number.
    v[3] = tnc::ThePortTable().Port(h.port) != nullptr ? tnc::ThePortTable().Name(h.port) : "?";
    v[4] = name;
    v[5] = place;
    v[6] = std::to_string(h.port);
    v[7] = Digits(t.year, 4, true);
    v[8] = Digits(t.month, 2, true);
    v[9] = Digits(t.day, 2, true);
    list.entries.push_back(v);
  }
  return list;
}

// Ranks by distinct counts, highest first; stations with equal counts share a place, and the next
// place follows without a gap. Counts 9, 5, 5, 2 with argument 2 give three entries: place 1 with
// 100 percent and twice place 2 with 56. An argument outside 1 to kMostPlaces gives an empty list
// instead of being clamped.
ListEntries HeardByCount(ScriptRun&, std::string_view argument) {
  ListEntries list;
  const std::int32_t places = NumberValue(argument);
  const std::vector<HeardStation> heard = TheStationFacts().Heard();
  if (places < 1 || places > kMostPlaces || heard.empty()) return list;
  std::int32_t top = 0;
  for (const HeardStation& h : heard) top = std::max(top, h.count);
  // Starts one above the highest count so that the strict comparison lets the top in; 64 bits keep
  // the sum from overflowing.
  std::int64_t below = static_cast<std::int64_t>(top) + 1;
  for (std::int32_t r = 1; r <= places; ++r) {
    // -1 marks that no count lies below the last place, so fewer distinct counts than places end
    // the loop early; a count of 0 is still ranked.
    std::int32_t count = -1;
    for (const HeardStation& h : heard) {
      if (h.count < below) count = std::max(count, h.count);
    }
    if (count < 0) break;
    for (const HeardStation& h : heard) {
      if (h.count != count) continue;
      const auto [name, place] = NameAndPlace(h.call);
      ScriptVariables v;
      v[0] = std::to_string(r);
      v[1] = h.call;
      v[2] = std::to_string(h.count);
      v[3] = std::to_string(top > 0 ? static_cast<int>(std::lround(100.0 * h.count / top)) : 0);
      v[4] = name;
      v[5] = place;
      list.entries.push_back(v);
    }
    below = count;
  }
  return list;
}

struct ProducerEntry {
  char kind;
  Producer produce;
};

constexpr std::array<ProducerEntry, 3> kProducers{{
    {'D', Directory},
    {'H', HeardByTime},
    {'P', HeardByCount},
}};

}  // namespace

// The kind must match exactly, capital letter included. Each producer is handed the run, though
// only Directory uses it.
ListEntries ListProducer(ScriptRun& run, char kind, std::string_view argument) {
  for (const ProducerEntry& p : kProducers) {
    if (p.kind == kind) return p.produce(run, argument);
  }
  return {};  // another kind is a list without entries
}

}  // namespace qx::channel
