/*
 * Checks how texts from the TNC or a node become events, callsigns and numbers. The functions are
 * fed literal strings, including empty and malformed ones, and must give a defined result for
 * them.
 */
#include "gtest/gtest.h"
#include "tnc/link_events.h"

namespace qx::tnc {
namespace {

// CONNECTED wins even if BUSY follows in the same text, and lower case does not match. A held link
// suppresses the failure event but still reports a new connection. The port has no driver, so
// classifying must manage without the line.
TEST(LinkEvents, ClassifyStatus) {
  TfpcxPort port(nullptr);
  struct Case {
    const char* text;
    bool held;
    LinkEvent event;
  } cases[] = {
      {"(1) CONNECTED to DL1ABC", false, LinkEvent::kConnected},
      {"(1) CONNECTED to DL1ABC after BUSY fm X", false, LinkEvent::kConnected},
      {"(1) BUSY fm DL1ABC", false, LinkEvent::kBusy},
      {"(1) DISCONNECTED fm DL1ABC", false, LinkEvent::kDisconnected},
      {"(1) LINK FAILURE with DL1ABC", false, LinkEvent::kFailure},
      {"(1) LINK FAILURE with DL1ABC", true, LinkEvent::kNone},
      {"(1) CONNECTED to DL1ABC", true, LinkEvent::kConnected},
      {"(1) connected to DL1ABC", false, LinkEvent::kNone},
      {"", false, LinkEvent::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyStatus(port, c.text, c.held), c.event) << c.text;
}

TEST(LinkEvents, RemoteAndNodePartner) {
  // The name starts after "to " and ends at " - " with its blanks, so the hyphen in "DL1ABC-2"
  // does not cut it. The result is limited to 80 characters.
  EXPECT_EQ(RemoteFromStatus("(1) CONNECTED to DL1ABC-2 via DB0XY - 12:00"), "DL1ABC-2 via DB0XY");
  EXPECT_EQ(RemoteFromStatus("(1) CONNECTED to DL1ABC via DB0XY"), "DL1ABC via DB0XY");
  EXPECT_EQ(RemoteFromStatus("no callsign"), "");
  EXPECT_EQ(RemoteFromStatus("to " + std::string(200, 'x')).size(), 80u);
  EXPECT_EQ(NodePartner("DB0XY> Connected To DL2BBB\r"), "DL2BBB");
  EXPECT_EQ(NodePartner("*** > Reconnected To DB0XY\r"), "DB0XY");
  // A match without a name gives an empty string, whereas a text lacking the "> " in front is no
  // match at all.
  EXPECT_EQ(NodePartner("> Connected To "), "");
  EXPECT_FALSE(NodePartner("Connected To DL2BBB\r").has_value());
}

// The first two numbers are added: 1 and 2 give 3, while 200 and 100 stop at 255. The next two are
// capped at 10 with their raw values kept beside them, so 12 gives 10 and 12; the fifth is capped
// at 99. An unreadable or absent number counts as 0, and "x 2" still yields 2.
TEST(LinkEvents, LinkCountersAndStates) {
  struct Case {
    const char* text;
    LinkCounters c;
  } cases[] = {
      {"1 2 3 4 5", {3, 3, 4, 5, 3, 4}},
      {"  200   100 12 11 150 0", {255, 10, 10, 99, 12, 11}},
      {"x 2", {2, 0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    const LinkCounters c = ReadLinkCounters(k.text);
    EXPECT_EQ(c.waiting, k.c.waiting) << k.text;
    EXPECT_EQ(c.unsent, k.c.unsent) << k.text;
    EXPECT_EQ(c.unacknowledged, k.c.unacknowledged) << k.text;
    EXPECT_EQ(c.retries, k.c.retries) << k.text;
    EXPECT_EQ(c.unsentRaw, k.c.unsentRaw) << k.text;
    EXPECT_EQ(c.unacknowledgedRaw, k.c.unacknowledgedRaw) << k.text;
  }
  EXPECT_EQ(LinkStateName(16), "???");
  EXPECT_EQ(LinkStateName(-1), "???");
  EXPECT_EQ(StatusNumber("4"), 4);
  EXPECT_EQ(StatusNumber("?"), 0);
}

}  // namespace
}  // namespace qx::tnc
