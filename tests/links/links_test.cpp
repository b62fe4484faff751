// Channels linked to each other, and the automatic login with a key file.
#include <gtest/gtest.h>

#include <string>

#include "channel/links/list_files.h"
#include "channel/links/login.h"
#include "channel/links/node_links.h"
#include "tests/script/script_fixture.h"
#include "tests/channel/test_channels.h"

namespace qx::channel {
namespace {

// Tests how received text passes to linked channels, how the list files are read, and how a
// password login is answered from a key file. ScriptFixture supplies the channels one_ and two_,
// Put for files, and Sent, which hands over what a channel has sent since the last look. This
// fixture adds channel 3, so that two channels can point at the first.
class Links : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ASSERT_NE(qx::testing::BuildChannel(qx::testing::ChannelOn(3, 1, "DL1ABC", 500, 255)), nullptr);
    three_ = TheChannelTable().Channel(3);
  }
  ChannelRecord* three_ = nullptr;
};

TEST_F(Links, ReceivedTextGoesToEveryChannelThatPointsHere) {
  two_->link = 1;
  three_->link = 1;
  one_->link = 2;  // two-way with channel 2
  ForwardToLinked(*one_, "hello\r");
  // Channel 2 is linked in both directions, yet it gets the text just once.
  EXPECT_EQ(Sent(*two_), "hello\r");
  EXPECT_EQ(Sent(*three_), "hello\r");
  EXPECT_EQ(Sent(*one_), "");
  EXPECT_EQ(one_->link, 2);
}

TEST_F(Links, ListFilesNameTheirTargetsAndTexts) {
  // Four lines give three entries, as the empty one is skipped. A line without an equals sign is
  // its own value; otherwise the value is what follows the sign.
  Put("connect.lst", "DB0BOX\r\nThe digipeater=DB0SIM\r\n\r\nvia=DB0BOX via DB0SIM\r\n");
  Put("disconn.lst", "73=GOODBYE\r\n\r\n" + std::string(50, 'x') + "\r\n");
  const std::vector<ListEntry> connect = ReadConnectList();
  ASSERT_EQ(connect.size(), 3u);
  EXPECT_EQ(connect[0].value, "DB0BOX");
  EXPECT_EQ(connect[1].shown, "The digipeater=DB0SIM");
  EXPECT_EQ(connect[1].value, "DB0SIM");
  EXPECT_EQ(connect[2].value, "DB0BOX via DB0SIM");
  const std::vector<ListEntry> texts = ReadTextList("disconn.lst");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].value, "GOODBYE");
  // A text of 50 characters is cut to 40 for showing.
  EXPECT_EQ(texts[1].shown, std::string(40, 'x'));
  EXPECT_TRUE(ReadTextList("message.lst").empty());
}

// Sets up an outgoing link to DB0PW-2 in mode P. The key file is DB0PW.KEY and the own line in it
// DL1ABC, so the SSID counts in neither. The file holds the first prompt, the command to send, the
// number prompt, then lines of call=key.
class Login : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    one_->remoteCall = "DB0PW-2";
    one_->myCall = "DL1ABC-3";
    one_->direction = kOutgoing;
    one_->user.mode = "P";
  }
  void Key(const std::string& text) { Put("COMMAND/DB0PW.KEY", text); }
  // A line from the mailbox; what the station answered.
  std::string Line(const std::string& line) {
    LoginReply(*one_, line);
    return Sent(*one_);
  }
};

TEST_F(Login, AnswersThePositionsAskedFor) {
  Key("Login:\r\nPW\r\nDB0PW>\r\nDK0XX=wrongkey\r\nDL1ABC=abcdefghijkl\r\n");
  PrepareLogin(*one_);
  EXPECT_EQ(one_->loginState, 1);
  EXPECT_EQ(Sent(*one_), "");
  EXPECT_EQ(Line("Welcome"), "");
  EXPECT_EQ(Line("DB0PW> Login: "), "PW\r");
  EXPECT_EQ(one_->loginState, 2);
  // Positions from 1; below 1 is 1; past the key nothing; missing is 1.
  EXPECT_EQ(Line("DB0PW> 3 11 0 99"), "ckaa\r");
  EXPECT_EQ(one_->loginState, 0);
  // The answer ended the login, so a second prompt gets nothing.
  EXPECT_EQ(Line("DB0PW> 1 2 3 4 5"), "");
}

TEST_F(Login, APromptWithItsBlankKeepsTheFirstDigit) {
  Key("\r\nPW\r\nDB0PW> \r\nDL1ABC=abcdefghijkl\r\n");
  PrepareLogin(*one_);
  Sent(*one_);
  // Losing the 1 of 10 would leave 0, which counts as 1, and the answer would begin with a instead
  // of j.
  EXPECT_EQ(Line("DB0PW> 10 1 2 2 7"), "jabbg\r");
}

TEST_F(Login, WithoutFirstPromptTheCommandGoesAtOnce) {
  Key("\r\nPW\r\nDB0PW>\r\nDL1ABC=abcdefghijkl\r\n");
  PrepareLogin(*one_);
  EXPECT_EQ(Sent(*one_), "PW\r");
  EXPECT_EQ(Line("DB0PW> 1 2 3 4 5"), "abcde\r");
}

TEST_F(Login, NoLoginWhereTheFileCannotServeIt) {
  struct Case {
    const char* key;
    const char* why;
  } cases[] = {
      {"Login:\r\nPW\r\n\r\nDL1ABC=abc\r\n", "no number prompt"},
      {"Login:\r\nPW\r\nDB0PW>\r\nDK0XX=abc\r\n", "no line for the own call"},
      {"Login:\r\nPW\r\nDB0PW>\r\nDL1ABC=\r\n", "an empty key"},
      {"Login:\r\nPW\r\n", "a short file"},
  };
  for (const Case& c : cases) {
    Key(c.key);
    // Cleared so that no case inherits the state of the one before.
    one_->loginState = 0;
    PrepareLogin(*one_);
    EXPECT_EQ(one_->loginState, 0) << c.why;
  }
  // This file is complete, so just the direction can stop the login.
  Key("Login:\r\nPW\r\nDB0PW>\r\nDL1ABC=abcdefghijkl\r\n");
  one_->direction = kIncoming;
  PrepareLogin(*one_);
  EXPECT_EQ(one_->loginState, 0) << "an incoming link";
}

TEST_F(Login, TheKeyGoesOnlyToItsStation) {
  Key("\r\nPW\r\nDB0PW>\r\nDL1ABC=abcdefghijkl\r\n");
  // The other station has a complete key file too, so the silence below does not come from a
  // missing one.
  Put("COMMAND/DB0XX.KEY", "\r\nPW\r\nDB0PW>\r\nDL1ABC=zzzzzzzzzzzz\r\n");
  PrepareLogin(*one_);
  Sent(*one_);
  // A node put another station on the link meanwhile.
  one_->remoteCall = "DB0XX";
  EXPECT_EQ(Line("DB0PW> 1 2 3 4 5"), "");
  EXPECT_EQ(one_->loginState, 0);
}

}  // namespace
}  // namespace qx::channel
