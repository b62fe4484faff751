// The timed and event texts: a list of entries in the operator's order,
// each running a script of the text directory on a channel or port buffer
// at intervals, at a time of day, or when the monitor hears a pair of
// stations. The list is shown, one line an entry, in the station's
// timed-text buffer (content code 203).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/display_buffer.h"
#include "tnc/timed/timed_entry.h"

namespace qx::channel {
class ChannelRecord;
}

namespace qx::tnc {

class TimedTexts {
 public:
  // Runs the script at a DOS path on the channel.
  using RunText = std::function<void(channel::ChannelRecord& channel, const std::string& path)>;
  // The station's own call besides those of its channels and port buffers.
  using StationCall = std::function<std::string()>;

  // A pair entry fires at most once in this time.
  static constexpr std::int64_t kPairPauseMs = 60000;

  void Attach(channel::DisplayBuffer* shown) { shown_ = shown; }
  void SetRunner(RunText run) { run_ = std::move(run); }
  void SetTextDirectory(std::string dosDirectory) { textDirectory_ = std::move(dosDirectory); }
  const std::string& TextDirectory() const { return textDirectory_; }
  void SetStationCall(StationCall call) { stationCall_ = std::move(call); }

  // Once a minute: interval and time-of-day entries.
  void TimedTick();
  // A monitor header from `source` to `destination`: without content for
  // a header without information, with the information part after it.
  void PairHeard(std::string_view source, std::string_view destination, const std::optional<std::string_view>& content);

  // Fires an entry now: variables 1..4, the script on its channel, the
  // count. The pair is what was heard (for a pair entry).
  void Fire(TimedEntry& e, std::string_view source = {}, std::string_view destination = {});

  const std::vector<TimedEntry>& Entries() const { return entries_; }
  // The operator's changes; each shows the list again. Positions are
  // 0-based; an insert beyond the end appends.
  void Insert(std::size_t at, const TimedEntry& e);
  void Replace(std::size_t at, const TimedEntry& e);
  void Remove(std::size_t at);
  // The list as the state file reads it back.
  void SetEntries(std::vector<TimedEntry> entries);

  // The path of the entry's script; empty when the name is no plain name.
  std::string TextPath(const TimedEntry& e) const;
  // Whether `call` is one the station sends with.
  bool OwnCall(std::string_view call) const;

  void Show();

 private:
  channel::DisplayBuffer* shown_ = nullptr;
  std::vector<TimedEntry> entries_;
  RunText run_;
  StationCall stationCall_;
  std::string textDirectory_ = "C:\\QX\\COMMAND";
  // While an entry's script runs, nothing else fires: a script that waits
  // for the TNC lets the station poll, which may hear the next frame.
  bool firing_ = false;
};

}  // namespace qx::tnc
