// The station's channels, 1..Count(), in the order of the chanN keys.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "channel/channel_record.h"

namespace qx::channel {

class ChannelTable {
 public:
  static constexpr int kMaxChannels = 4;

  // Builds channel config.number from its key. A fifth channel, port 0 or a
  // port above the port count is fatal (the last two name the key's line);
  // false then.
  bool Build(const ChannelConfig& config, int portCount);
  ChannelRecord* Channel(int n) const;
  int Count() const { return count_; }
  void Clear();

  // The port buffers, numbered 101.., are found by ChannelByNumber too.
  void SetPortBuffers(std::vector<ChannelRecord*> buffers) { portBuffers_ = std::move(buffers); }
  ChannelRecord* ChannelByNumber(int n) const;

  // The first cycle's start-up check of channel n; message 204 after the last.
  void StartupCheck(int n);
  // Every held channel calls its station again.
  void HoldReconnect();
  // The console first, then every channel.
  void CheckTimers();

  // The console channel (211) is no channel of the table's numbers, but
  // channels link to it and it takes part in the minute's timers.
  void SetConsole(ChannelRecord* console) { console_ = console; }
  ChannelRecord* Console() const { return console_; }

 private:
  std::array<std::unique_ptr<ChannelRecord>, kMaxChannels + 1> channels_;
  std::vector<ChannelRecord*> portBuffers_;
  int count_ = 0;
  bool startupChecked_ = false;
  ChannelRecord* console_ = nullptr;
};

ChannelTable& TheChannelTable();

}  // namespace qx::channel
