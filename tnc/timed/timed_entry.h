// One timed or event text: which script runs, on which channel, and when:
// whenever the monitor hears a pair of stations (optionally only with a
// given text in their information), every so many minutes, or at a time
// of day.
#pragma once

#include <cstdint>
#include <string>

namespace qx::tnc {

enum TimedType : std::uint8_t {
  kTypeNotSet = 0,
  kTypePair = 1,
  kTypeInterval = 2,
  kTypeTime = 3,
};

struct TimedEntry {
  static constexpr std::size_t kNameWidth = 8;
  static constexpr std::size_t kCallWidth = 6;
  static constexpr std::size_t kContentWidth = 28;
  static constexpr std::size_t kTimeWidth = 5;

  std::string name;           // NAME.TXT in the text directory
  std::uint16_t count = 0;    // how often it fired
  std::uint8_t channel = 0;   // 1..4 a channel, 101.. a port buffer
  std::uint8_t type = kTypeNotSet;
  // A station pair.
  std::string firstCall;
  std::string secondCall;     // empty: any destination
  std::string content;        // empty: every frame
  // An interval.
  std::uint16_t interval = 0;   // minutes
  std::uint16_t countdown = 0;  // minutes to the next firing
  // A time of day, "HH:MM".
  std::string time;

  // Not stored: when a pair entry last fired (monotonic ms, the clock that
  // never goes back) and the date a time-of-day entry last fired.
  std::int64_t firedMs = -1;
  std::uint32_t firedDate = 0;
};

// The letter of the list for the type: C, I, T, 0xFE when not set.
char TypeLetter(std::uint8_t type);
// The list's description of the entry's variant.
std::string Describe(const TimedEntry& e);
// The entry's line in the list (format text 20): letter, description,
// count, channel, name.
std::string TimedLine(const TimedEntry& e);

// "HH:MM" from what the operator typed ("0930", "09:30"); empty when it is
// not a time of day.
std::string TimeOfDay(const std::string& typed);

}  // namespace qx::tnc
