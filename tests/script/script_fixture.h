// Scripts on a station without a TNC: drive C with the text directory, the
// file area and the users, the English texts, two channels of the table
// with a caller each, and what each channel sent read back from its
// scrollback.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "channel/channel_table.h"
#include "channel/script/script_runner.h"
#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tests/messages/language_fixture.h"
#include "users/user_database.h"
#include "tests/channel/test_channels.h"

namespace qx::channel {

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx-script-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (const char* sub : {"QX/COMMAND", "QX/REM", "QX/USERS"}) std::filesystem::create_directories(dir_ + "/" + sub);
    dos::MapDrive('C', dir_);
    TheUserDatabase().SetUsersDirectory("C:\\QX\\USERS");
    platform::SetClock(&clock_);
    testing::OpenEnglish();
    TheChannelTable().Clear();
    for (int n = 1; n <= 2; ++n) {
      ASSERT_NE(qx::testing::BuildChannel(qx::testing::ChannelOn(static_cast<std::uint8_t>(n), 1, "DL1ABC", 500, 255)), nullptr);
    }
    one_ = TheChannelTable().Channel(1);
    two_ = TheChannelTable().Channel(2);
    for (ChannelRecord* c : {one_, two_}) {
      c->remoteCall = c == one_ ? "DL2BBB" : "DL3CCC";
      c->user.level = "1";
      c->user.unregistered = false;
    }
  }
  void TearDown() override {
    TheChannelTable().Clear();
    TheCatalog().Close();
    platform::SetClock(nullptr);
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }

  // A host file below C:\QX; "\r" in the text ends lines.
  void Put(const std::string& relative, const std::string& text) {
    const std::string path = dir_ + "/QX/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(dir_ + "/QX/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // What the channel sent since the last call, carriage returns as "\r".
  static std::string Sent(ChannelRecord& c) {
    std::string text;
    bool first = true;
    for (std::size_t n = 0; n < c.LineCount(); ++n) {
      const std::string line = c.LineText(n);
      if (line.empty() || static_cast<std::uint8_t>(line[0]) != kSent) continue;
      if (!first) text += '\r';
      text += line.substr(1);
      first = false;
    }
    c.ClearLines();
    return text;
  }

  // Runs `text` as the command file T.CMD on channel 1; what it sent.
  std::string Run(const std::string& text, ChannelRecord* on = nullptr) {
    ChannelRecord& c = on != nullptr ? *on : *one_;
    Put("COMMAND/T.CMD", text);
    Sent(c);
    RunScript(c, "C:\\QX\\COMMAND\\T.CMD");
    return Sent(c);
  }

  platform::FakeClock clock_{platform::DateTime{2026, 12, 21, 14, 30, 10}};
  std::string dir_;
  ChannelRecord* one_ = nullptr;
  ChannelRecord* two_ = nullptr;
};

}  // namespace qx::channel
