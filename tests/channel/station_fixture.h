// The station side of the channel tests: drive C with the users and log
// directories and the caller DL2BBB's user file, channel 1 (port 1, TNC
// channel 1, DL1ABC), and the remote TNC through which the caller types.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "channel/channel_table.h"
#include "platform/dos.h"
#include "tests/channel/recorder.h"
#include "tnc/host_mode.h"
#include "tnc/poll_cycle.h"
#include "tnc/port_record.h"
#include "users/user_database.h"

namespace qx::channel {

class StationFixture : public ::testing::Test {
 protected:
  // A fresh drive C under a directory made from `pattern` (mkdtemp form).
  void MakeDrive(std::string pattern) {
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(dir_ + "/QX/USERS");
    std::filesystem::create_directories(dir_ + "/QX/QSO");
    dos::MapDrive('C', dir_);
    TheUserDatabase().SetUsersDirectory("C:\\QX\\USERS");
    WriteUser("name=Bob\r\nlevel=5\r\ntotalconn=5\r\ntotaltime=100\r\n");
    SetChannelServices(&recorder_);
  }
  void BuildChannel() {
    TheChannelTable().Clear();
    ChannelConfig c;
    c.number = 1;
    c.port = 1;
    c.tncChannel = 1;
    c.myCall = "DL1ABC";
    c.sizeItem = 50;
    c.packetLength = 10;
    c.logOnConnect = true;
    ASSERT_TRUE(TheChannelTable().Build(c, 1));
    channel_ = TheChannelTable().Channel(1);
    channel_->SetMyCall();
  }
  void TearDownStation() {
    TheChannelTable().Clear();
    tnc::ThePortTable().Clear();
    SetChannelServices(nullptr);
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }

  void WriteUser(const std::string& text) { std::ofstream(dir_ + "/QX/USERS/DL2BBB.ini") << text; }
  std::string UserFile() {
    std::ifstream in(dir_ + "/QX/USERS/DL2BBB.ini");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // One poll of the channel as the idle loop makes it, with its re-polls,
  // and a word to the remote TNC, which keeps its radio and timers going.
  void PollChannel() {
    channel_->Poll();
    while (tnc::PendingData() == channel_->ContentCode) {
      tnc::PendingData() = tnc::kNoPending;
      channel_->Poll();
    }
    tnc::Command(*remote_, 0, "@B");
  }
  // What the caller's TNC has received on its channel 1.
  std::string RemoteReceived() {
    std::string text;
    for (;;) {
      const tnc::Answer a = tnc::Command(*remote_, 1, "G");
      if (a.code == 0) return text;
      if (a.code == tnc::kAnswerData) text += a.text;
    }
  }

  // Polls until `done` holds, in the time the fixture's kind of port needs.
  virtual bool PollUntil(const std::function<bool()>& done) = 0;

  // Data both ways on a connected channel 1: a caller's line reaches the
  // received-line processor; a text from the station arrives whole, sent
  // in frames of the packet length.
  void ExchangeLines() {
    tnc::DataBuffer b;
    b.Assign("dir\r");
    tnc::SendInfo(*remote_, 1, b);
    tnc::ReadAnswer(*remote_);
    ASSERT_TRUE(PollUntil([&] { return !recorder_.lines.empty() && recorder_.lines.back() == "dir"; }));
    channel_->Send("0123456789abcdefghijXYZ\r");
    channel_->Flush();
    std::string got;
    PollUntil([&] {
      got += RemoteReceived();
      return got.size() >= 24;
    });
    EXPECT_EQ(got, "0123456789abcdefghijXYZ\r");
  }

  std::string dir_;
  Recorder recorder_;
  std::unique_ptr<tnc::PortRecord> remote_;
  ChannelRecord* channel_ = nullptr;
};

}  // namespace qx::channel
