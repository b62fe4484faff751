// The heard list: which stations the monitors heard, on which port, when
// last and how often; a station not heard within the time limit is gone.
// Its entries are shown, most recently heard last, in the station's heard
// list buffer (content code 201).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/display_buffer.h"
#include "channel/variables/station_facts.h"
#include "platform/clock.h"

namespace qx::tnc {

class HeardList {
 public:
  static constexpr std::size_t kCallWidth = 9;
  static constexpr char kActive = 'k';
  static constexpr char kGone = 'l';

  struct Entry {
    char state = kActive;
    platform::DosDateTime time = 0;
    std::uint16_t count = 0;
    std::string call;
    std::uint8_t port = 0;
  };

  // The buffer the entries are shown in (not owned); its line count limits
  // the list.
  void Attach(channel::DisplayBuffer* shown) { shown_ = shown; }
  // The time limit in minutes and the notices: heard again, heard first,
  // gone.
  void SetLimit(std::int32_t minutes) { limit_ = minutes; }
  void SetSignals(const std::array<bool, 3>& signals) { signals_ = signals; }
  const std::array<bool, 3>& Signals() const { return signals_; }
  std::int32_t Limit() const { return limit_; }

  // A header from `call` on `port`.
  void HeardUpdate(int port, std::string_view call);
  // Once a minute: the stations not heard within the limit are gone.
  void HeardAging();

  int ActiveCount() const { return active_; }
  // Oldest first, as shown.
  const std::vector<Entry>& Entries() const { return entries_; }
  // Newest first, as the scripts' lists read them.
  std::vector<channel::HeardStation> Stations() const;

  // One entry as the heard-list template shows it.
  static std::string Line(const std::string& templ, const Entry& e);

  // The entries as the state file keeps them, oldest first: one record a
  // line, its state character first (the line's kind), then year (16-bit),
  // month, day, hour, minute, second, count (16-bit), the call (a length
  // byte and 9 characters) and the port; numbers little-endian.
  std::vector<std::string> Records() const;
  // Takes the entries back from such records; a record of another length
  // or state is left out. An empty list leaves the entries as they are.
  void Restore(const std::vector<std::string>& records);
  static constexpr std::size_t kRecordBytes = 21;

 private:
  void Show();

  channel::DisplayBuffer* shown_ = nullptr;
  std::vector<Entry> entries_;
  std::int32_t limit_ = 0;
  std::array<bool, 3> signals_{};
  int active_ = 0;
};

}  // namespace qx::tnc
