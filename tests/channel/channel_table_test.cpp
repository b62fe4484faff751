// The channel table's own checks of a channel key: what they report when a
// key names no usable port.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/channel_table.h"
#include "gtest/gtest.h"
#include "messages/message_catalog.h"
#include "tests/messages/language_fixture.h"
#include "tnc/link_hooks.h"

namespace qx::channel {
namespace {

class ChannelTableChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TheCatalog().OpenBytes(testing::CompileOrFail("message 312 = \"Port 0 in line \"\n"
                                                            "message 313 = \"No such port, line \"\n"
                                                            "message 315 = \"Five channels\"\n")),
              MessageCatalog::kOpened);
    // A fatal handler that returns makes the build fail instead of ending.
    tnc::TheLinkHooks().fatal = [this](std::string_view text) { fatal_.emplace_back(text); };
    TheChannelTable().Clear();
  }
  void TearDown() override {
    TheChannelTable().Clear();
    tnc::TheLinkHooks() = tnc::LinkHooks{};
    TheCatalog().Close();
  }
  static ChannelConfig Key(int number, int port, int line) {
    ChannelConfig c;
    c.number = static_cast<std::uint8_t>(number);
    c.port = static_cast<std::uint8_t>(port);
    c.tncChannel = 1;
    c.keyLine = line;
    return c;
  }
  std::vector<std::string> fatal_;
};

// Both texts end where the settings reader puts the line number; the table
// must complete them with the key's line, as the reader does.
TEST_F(ChannelTableChecks, BadPortNamesTheKeysLine) {
  const struct {
    int port, portCount, line;
    const char* text;
  } cases[] = {
      {0, 2, 41, "Port 0 in line 41"},
      {3, 2, 7, "No such port, line 7"},
      {1, 0, 12, "No such port, line 12"},  // no port was built at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fatal_.clear();
    EXPECT_FALSE(TheChannelTable().Build(Key(1, c.port, c.line), c.portCount));
    EXPECT_EQ(fatal_, std::vector<std::string>{c.text});
    EXPECT_EQ(TheChannelTable().Count(), 0);
  }
}

TEST_F(ChannelTableChecks, AFifthChannelIsRefusedAndTheFourStay) {
  for (int n = 1; n <= ChannelTable::kMaxChannels; ++n) ASSERT_TRUE(TheChannelTable().Build(Key(n, 1, n), 1));
  EXPECT_TRUE(fatal_.empty());
  EXPECT_FALSE(TheChannelTable().Build(Key(5, 1, 5), 1));
  EXPECT_EQ(fatal_, std::vector<std::string>{"Five channels"});
  EXPECT_EQ(TheChannelTable().Count(), ChannelTable::kMaxChannels);
  EXPECT_EQ(TheChannelTable().Channel(4)->ContentCode, 4);
}

}  // namespace
}  // namespace qx::channel
