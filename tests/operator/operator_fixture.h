// The operator side on the headless screen with the station's English
// language file, a fake clock, and a channel whose sends are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "channel/channel_record.h"
#include "tests/messages/language_fixture.h"
#include "channel/input_line.h"
#include "messages/language_compiler.h"
#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "platform/poller.h"
#include "screen/layout_values.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::channel::testing {

// A channel that keeps what it sent (one entry per flush) instead of
// handing it to a TNC; what it receives lands in its scrollback as usual.
class RecordingChannel : public ChannelRecord {
 public:
  using ChannelRecord::ChannelRecord;
  void Flush() override {
    tnc::DataBuffer& staging = TransmitBuffer();
    ++flushes;
    if (staging.count == 0) return;
    frames.emplace_back(staging.View());
    staging.count = 0;
  }
  std::string Sent() const {
    std::string all;
    for (const std::string& f : frames) all += f;
    return all;
  }
  std::vector<std::string> frames;
  int flushes = 0;
};

// A TNC driver that answers each command frame from a table (code 1 and the
// text; code 0 when the table has nothing) and every data frame with 0.
class AnsweringDriver : public tnc::TfpcxDriver {
 public:
  explicit AnsweringDriver(std::map<std::string, std::string>* answers) : answers_(answers) {}
  bool Status() override { return !out_.empty(); }
  std::uint8_t Read() override {
    if (out_.empty()) return 0;
    const char b = out_.front();
    out_.erase(0, 1);
    return static_cast<std::uint8_t>(b);
  }
  void Write(std::uint8_t b) override {
    in_.push_back(static_cast<char>(b));
    if (in_.size() < 3 || in_.size() < 3u + static_cast<std::uint8_t>(in_[2]) + 1u) return;
    const char channel = in_[0];
    const bool command = in_[1] == 1;
    const std::string text = in_.substr(3);
    in_.clear();
    auto it = answers_->find(text);
    if (!command || it == answers_->end()) {
      out_ += std::string{channel, '\0'};
    } else {
      out_ += std::string{channel, '\1'} + it->second + '\0';
    }
  }

 private:
  std::map<std::string, std::string>* answers_;
  std::string in_, out_;
};

class OperatorTest : public ::testing::Test {
 protected:
  OperatorTest() {
    platform::SetClock(&clock);
    OpenEnglish();
    layout = screen::DefaultLayout(50);
    SetInputArea(&tk.Screen(), &layout);
  }
  ~OperatorTest() override {
    SetInputArea(nullptr, nullptr);
    TheCatalog().Close();
    platform::SetClock(nullptr);
  }

  static void OpenEnglish() { qx::testing::OpenEnglish(); }

  // Keys into the input line; a string types its characters.
  static void Type(InputLine& in, std::string_view text) {
    for (char c : text) in.InputKey(static_cast<unsigned char>(c));
  }

  platform::FakeClock clock;
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  tk::Toolkit tk{display, poller};
  screen::LayoutValues layout;
};

}  // namespace qx::channel::testing
