// The selectors of the date variables (Q, S, T, n) and of the duration
// variables (a, q, s, t). Internal to the text variables.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace qx::channel::variables {

// A part of a packed DOS date and time: A month, D day, H hour, M minute,
// S second (two digits each), Y year (four digits), y its last two digits,
// a the English month name, d the English weekday name; any other
// selector (or none, 0) gives "". A damaged value gives its fields as they
// unpack; a month out of 1..12 has no name.
std::string DatePart(platform::DosDateTime when, char selector);

// A part of a number of seconds: D whole days, H hours of the day, M minutes
// of the hour, S seconds of the minute (H, M, S two digits each), h whole
// hours, m whole minutes, s seconds; any other selector gives "". A negative
// number (a time that lies ahead) counts as 0.
std::string DurationPart(std::int64_t seconds, char selector);

}  // namespace qx::channel::variables
