// What a channel hands to the parts above it, recorded for the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "channel/channel_record.h"
#include "channel/channel_services.h"
#include "channel/display_buffer.h"

namespace qx::channel {

struct Recorder : ChannelServices {
  void HistoryAdd(int event, std::string_view text) override {
    history.push_back(std::to_string(event) + " " + std::string(text));
  }
  void NodeEvent(ChannelRecord&, std::string_view e) override { events.emplace_back(e); }
  void RunEvent(ChannelRecord&, std::string_view e) override { events.emplace_back(e); }
  void ProcessLine(ChannelRecord&, std::string_view line, std::uint8_t kind) override {
    if (kind == kReceived) lines.emplace_back(line);
  }
  void ShowNotice(std::string_view text) override { notices.emplace_back(text); }
  void RedrawChannelBar() override { ++barRedraws; }
  void ForwardToLinked(ChannelRecord&, std::string_view data) override { forwarded.emplace_back(data); }
  // Whether `shown`, when the windows are refreshed, has its new text marked
  // (only then is it drawn).
  void RefreshWindows() override {
    if (shown != nullptr) refreshedNew.push_back(shown->newText);
  }
  const DisplayBuffer* shown = nullptr;
  std::vector<bool> refreshedNew;
  // With `decoded` set every block decodes to it.
  bool Decompress(tnc::DataBuffer& data) override {
    if (decoded.empty()) return false;
    data.Assign(decoded);
    return true;
  }
  std::vector<std::string> history, events, lines, notices, forwarded;
  std::string decoded;
  int barRedraws = 0;
};

}  // namespace qx::channel
