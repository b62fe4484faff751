/*
 * Picks connect targets out of monitor header lines and joins them with the heard calls into one
 * list. MonitorPaths walks the newest lines backwards and lets PathOf cut source and digipeaters
 * from each header; HeardAndPaths puts the calls and the separator in front.
 */
#include "channel/link_dialogs/monitor_paths.h"

#include <algorithm>
#include <string_view>

#include "channel/display_buffer.h"

namespace qx::channel {
namespace {

constexpr std::size_t kLinesLooked = 200;

// "fm DL1AB to CQ via DB0SIM* WIDE1-1 ctl UI^" gives "DL1AB DB0SIM WIDE1-1".
std::string PathOf(std::string_view header) {
  const std::size_t fm = header.find("fm ");
  const std::size_t via = header.find(" via ");
  // A header without digipeaters has no " via " and gives no path.
  if (fm == std::string_view::npos || via == std::string_view::npos || via < fm) return "";
  const std::size_t to = header.find(" to ", fm);
  if (to == std::string_view::npos || to > via) return "";
  // With "fm " at 0 and " to " at 8, the source is the 5 characters from index 3.
  const std::string_view source = header.substr(fm + 3, to - fm - 3);
  std::string_view digis = header.substr(via + 5);
  const std::size_t ctl = digis.find(" ctl ");
  if (ctl != std::string_view::npos) digis = digis.substr(0, ctl);
  std::string path(source);
  path += ' ';
  for (char c : digis) {
    if (c != '*' && c != '\r') path += c;
  }
  while (!path.empty() && path.back() == ' ') path.pop_back();
  // If nothing but the source is left after trimming, no digipeater was named.
  if (source.empty() || path.size() <= source.size()) return "";
  return path;
}

}  // namespace

std::vector<std::string> MonitorPaths(const DisplayBuffer& monitor) {
  std::vector<std::string> paths;
  const std::size_t count = monitor.LineCount();
  const std::size_t first = count > kLinesLooked ? count - kLinesLooked : 0;
  // The test compares before it decrements, so 250 lines give indexes 249 down to 50, and a first
  // index of 0 does not wrap the unsigned counter.
  for (std::size_t n = count; n-- > first;) {
    const std::string line = monitor.LineText(n);
    if (line.empty() || static_cast<std::uint8_t>(line[0]) != kMonitorHeader) continue;
    const std::string path = PathOf(std::string_view(line).substr(1));
    // Since the walk starts at the newest line, a repeated path keeps the place of its latest
    // appearance.
    if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  return paths;
}

std::vector<std::string> HeardAndPaths(const std::vector<HeardStation>& heard, const DisplayBuffer* monitor) {
  std::vector<std::string> lines;
  for (const HeardStation& h : heard) lines.push_back(h.call);
  lines.push_back(kPathSeparator);
  if (monitor != nullptr) {
    for (std::string& p : MonitorPaths(*monitor)) lines.push_back(std::move(p));
  }
  return lines;
}

}  // namespace qx::channel
