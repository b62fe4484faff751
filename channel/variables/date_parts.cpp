/*
 * Turns a packed date or a count of seconds into the one piece of text that a selector character
 * asks for. Both functions are single switches that keep no state between calls. Parts of fixed
 * width go through Digits with zero padding, and open-ended counts go through std::to_string.
 */
#include "channel/variables/date_parts.h"

#include <array>
#include <cstdio>

#include "channel/transfer_progress.h"

namespace qx::channel::variables {
namespace {

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

}  // namespace

std::string DatePart(platform::DosDateTime when, char selector) {
  const platform::DateTime t = platform::UnpackDateTime(when);
  switch (selector) {
    case 'A': return Digits(t.month, 2, true);
    case 'D': return Digits(t.day, 2, true);
    case 'H': return Digits(t.hour, 2, true);
    case 'M': return Digits(t.minute, 2, true);
    case 'S': return Digits(t.second, 2, true);
    case 'Y': return Digits(t.year, 4, true);
    case 'y': return Digits(t.year % 100, 2, true);
    // The range test protects the table index, because a damaged date can unpack to month 0. The
    // table starts at 0, so month 3 reads kMonths[2].
    case 'a': return t.month >= 1 && t.month <= 12 ? kMonths[static_cast<std::size_t>(t.month - 1)] : "";
    case 'd': return t.dayOfWeek >= 0 && t.dayOfWeek <= 6 ? kWeekdays[static_cast<std::size_t>(t.dayOfWeek)] : "";
    default: return {};
  }
}

// For 90061 seconds, D, H, M and S give "1", "01", "01" and "01", while the running totals h, m
// and s give "25", "1501" and "90061".
std::string DurationPart(std::int64_t seconds, char selector) {
  if (seconds < 0) seconds = 0;
  switch (selector) {
    case 'D': return std::to_string(seconds / 86400);
    case 'H': return Digits(seconds / 3600 % 24, 2, true);
    case 'M': return Digits(seconds / 60 % 60, 2, true);
    case 'S': return Digits(seconds % 60, 2, true);
    case 'h': return std::to_string(seconds / 3600);
    case 'm': return std::to_string(seconds / 60);
    case 's': return std::to_string(seconds);
    default: return {};
  }
}

}  // namespace qx::channel::variables
