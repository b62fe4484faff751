#include "tnc/spy/spy_pairs.h"

#include <algorithm>

#include "channel/display_buffer.h"
#include "platform/cp437.h"
#include "settings/value_forms.h"
#include "tnc/spy/spy_slot.h"

namespace qx::tnc {
namespace {

constexpr char kPad = '\xFA';

std::string Padded(const std::string& call) {
  std::string s = cp437::Cut(call, SpySlot::kCallWidth);
  s.resize(SpySlot::kCallWidth, kPad);
  return s;
}

}  // namespace

std::vector<SpyPair> HeardPairs(const std::vector<MonitorLines>& monitors) {
  std::vector<SpyPair> pairs;
  for (const MonitorLines& m : monitors) {
    if (m.lines == nullptr) continue;
    for (std::size_t n = m.lines->LineCount(); n-- > 0;) {
      const std::string line = m.lines->LineText(n);
      if (line.empty() || static_cast<std::uint8_t>(line[0]) != channel::kMonitorHeader) continue;
      const std::string_view text = std::string_view(line).substr(1);
      if (text.substr(0, 2) != "fm" || text.find("ctl UI") != std::string_view::npos) continue;
      const std::vector<std::string> words = SplitWords(text);
      if (words.size() < 4) continue;
      SpyPair p{cp437::Cut(words[1], SpySlot::kCallWidth), cp437::Cut(words[3], SpySlot::kCallWidth), m.port};
      if (p.first == p.second) continue;
      const bool listed = std::any_of(pairs.begin(), pairs.end(), [&p](const SpyPair& q) {
        return q.port == p.port &&
               ((q.first == p.first && q.second == p.second) || (q.first == p.second && q.second == p.first));
      });
      if (!listed) pairs.push_back(std::move(p));
    }
  }
  return pairs;
}

std::string PairLine(const SpyPair& pair, const std::string& portName) {
  return Padded(pair.first) + " <-> " + Padded(pair.second) + " " + portName;
}

}  // namespace qx::tnc
