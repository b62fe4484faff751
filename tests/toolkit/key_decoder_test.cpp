#include "toolkit/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/key_codes.h"

namespace qx::tk {
namespace {

std::vector<KeyEvent> Decode(const std::string& bytes, std::int64_t now = 0) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed(bytes, now, out);
  d.Expire(now + KeyDecoder::kEscWaitMs, out);
  return out;
}

struct KeyCase {
  const char* bytes;
  int code;
};

// Every key code the station names, from the sequences of xterm, the Linux
// console, tmux and rxvt.
const KeyCase kKeys[] = {
    {"a", 'a'}, {"\r", key::kEnter}, {"\t", key::kTab}, {"\x7f", key::kBackspace}, {"\x08", key::kBackspace},
    {"\x03", 3}, {"\x0f", 15}, {"\x11", 17}, {"\x14", 20}, {"`", 96}, {"~", 126},
    {"\x1b", key::kEsc},
    {"\xc3\xa4", 0x84},          // a-umlaut typed as UTF-8
    {"\xe2\x96\x91", 0xB0},      // light shade
    {"\x1bx", 301}, {"\x1bX", 301}, {"\x1bh", 291}, {"\x1bi", 279}, {"\x1b" "a", 286}, {"\x1bg", 290},
    {"\x1bk", 293}, {"\x1b" "c", 302}, {"\x1b" "1", 376}, {"\x1b\x1b", key::kAltEsc},
    {"\x1bOP", 315}, {"\x1bOQ", 316}, {"\x1bOR", 317}, {"\x1bOS", 318},
    {"\x1b[11~", 315}, {"\x1b[[A", 315}, {"\x1b[[E", 319}, {"\x1b[15~", 319}, {"\x1b[17~", 320},
    {"\x1b[18~", 321}, {"\x1b[19~", 322}, {"\x1b[20~", 323}, {"\x1b[21~", 324},
    {"\x1b[23~", 389}, {"\x1b[24~", 390},
    {"\x1b[1;2P", 340}, {"\x1b[1;2S", 343}, {"\x1b[15;2~", 344}, {"\x1b[21;2~", 349},
    {"\x1b[25~", 342}, {"\x1b[34~", 349},
    {"\x1b[1;3P", 360}, {"\x1b[1;3Q", 361}, {"\x1b[1;3R", 362}, {"\x1b[1;3S", 363}, {"\x1b[15;3~", 364},
    {"\x1b\x1bOP", 360}, {"\x1b[1;5P", 350},
    {"\x1b[Z", key::kShiftTab},
    {"\x1b[H", 327}, {"\x1b[1~", 327}, {"\x1b[7~", 327}, {"\x1bOH", 327},
    {"\x1b[F", 335}, {"\x1b[4~", 335}, {"\x1b[8~", 335}, {"\x1bOF", 335},
    {"\x1b[A", 328}, {"\x1bOA", 328}, {"\x1b[B", 336}, {"\x1b[C", 333}, {"\x1b[D", 331},
    {"\x1b[5~", 329}, {"\x1b[6~", 337}, {"\x1b[2~", 338}, {"\x1b[3~", 339},
    {"\x1b[1;2A", 428}, {"\x1b[1;2B", 436}, {"\x1b[1;2C", 433}, {"\x1b[1;2D", 431}, {"\x1b[a", 428},
    {"\x1b[1;3A", 408}, {"\x1b[1;3B", 416}, {"\x1b[1;3C", 413}, {"\x1b[1;3D", 411}, {"\x1b\x1b[A", 408},
    {"\x1b[1;5D", 371}, {"\x1b[1;5C", 372}, {"\x1b[1;5A", 397}, {"\x1b[1;5B", 401}, {"\x1bOd", 371},
    {"\x1b[1;5F", 373}, {"\x1b[4;5~", 373}, {"\x1b[6;5~", 374}, {"\x1b[1;5H", 375}, {"\x1b[5;5~", 388},
    {"\x1b[2;5~", 402}, {"\x1b[3;5~", 403}, {"\x1b[2^", 402}, {"\x1b[3^", 403}, {"\x1b[7^", 375},
};

TEST(KeyDecoder, EveryNamedKeyComesFromItsSequence) {
  for (const KeyCase& c : kKeys) {
    const std::vector<KeyEvent> out = Decode(c.bytes);
    ASSERT_EQ(out.size(), 1u) << "bytes " << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(out[0].code, c.code) << "bytes " << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheirRest) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed("\x1b[1;", 0, out);
  d.Feed("5", 10, out);
  EXPECT_TRUE(out.empty());
  EXPECT_GE(d.Deadline(), 0);
  d.Feed("Ax", 20, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].code, key::kCtrlUp);
  EXPECT_EQ(out[1].code, 'x');
  EXPECT_EQ(d.Deadline(), -1);
}

TEST(KeyDecoder, LoneEscWaitsThenCounts) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed("\x1b", 100, out);
  d.Expire(100 + KeyDecoder::kEscWaitMs - 1, out);
  EXPECT_TRUE(out.empty());
  d.Expire(100 + KeyDecoder::kEscWaitMs, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].code, key::kEsc);
}

TEST(KeyDecoder, BadAndUnknownInputNeverLeaksBytes) {
  // Unknown sequences vanish whole; broken UTF-8 becomes '?'; an endless
  // parameter run is dropped instead of growing forever.
  EXPECT_TRUE(Decode("\x1b[99~").empty());
  EXPECT_TRUE(Decode("\x1b[?1;2c").empty());
  const std::vector<KeyEvent> bad = Decode("\xc3" "a");
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0].code, '?');
  EXPECT_EQ(bad[1].code, 'a');
  EXPECT_TRUE(Decode("\x1b[" + std::string(100, '1')).empty());
  const std::vector<KeyEvent> cut = Decode("\xe2\x96");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].code, '?');
}

TEST(KeyDecoder, MouseClicksAndDoubleClicksCarryTheirCell) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed("\x1b[<0;12;7M\x1b[<0;12;7m", 0, out);       // left press and release
  d.Feed("\x1b[<0;12;7M", 200, out);                   // again soon: double
  d.Feed("\x1b[<0;12;7M", 300, out);                   // a third starts anew
  d.Feed("\x1b[<2;1;1M", 2000, out);                   // right
  d.Feed("\x1b[<1;80;50M", 2100, out);                 // middle
  d.Feed("\x1b[<0;5;5M", 3000, out);
  d.Feed("\x1b[<0;6;5M", 3100, out);                   // another cell: single
  d.Feed("\x1b[<64;3;3M\x1b[<65;3;3M", 4000, out);     // wheel
  d.Feed("\x1b[M !!", 9000, out);                      // X10 left at (1,1)
  const std::vector<KeyEvent> want = {
      {key::kMouseLeft, 12, 7}, {key::kPointerRelease, 12, 7}, {key::kDoubleLeft, 12, 7},
      {key::kMouseLeft, 12, 7}, {key::kMouseRight, 1, 1},      {key::kMouseMiddle, 80, 50},
      {key::kMouseLeft, 5, 5},  {key::kMouseLeft, 6, 5},       {key::kUp, 3, 3},
      {key::kDown, 3, 3},       {key::kMouseLeft, 1, 1}};
  EXPECT_EQ(out, want);
}

TEST(KeyDecoder, MotionWithTheLeftButtonAndReleasesBecomePointerEvents) {
  struct Case {
    const char* bytes;
    std::vector<KeyEvent> events;
  };
  const Case cases[] = {
      {"\x1b[<32;9;9M", {{key::kPointerMotion, 9, 9}}},    // left held
      {"\x1b[<36;9;9M", {{key::kPointerMotion, 9, 9}}},    // left held with Shift
      {"\x1b[<34;9;9M", {}},                              // right held
      {"\x1b[<35;9;9M", {}},                              // no button (any-motion mode)
      {"\x1b[<0;120;60m", {{key::kPointerRelease, 120, 60}}},
      {"\x1b[<2;9;9m", {}},                               // the right button let go
      {"\x1b[<64;9;9m", {}},                              // the wheel
      {"\x1b[M@++", {{key::kPointerMotion, 11, 11}}},     // X10 motion, left held
      {"\x1b[M#++", {{key::kPointerRelease, 11, 11}}},    // X10 release
      // Reports of no cell (a byte below 33 in X10, 0 in SGR) are no events.
      {"\x1b[M \x08!", {}},
      {"\x1b[<0;0;5M", {}},
      {"\x1b[<32;4;0M", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.events) << testing::PrintToString(std::string(c.bytes));
  // Motion between a press and its release is no second click.
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed("\x1b[<0;5;1M\x1b[<32;6;1M\x1b[<0;6;1m", 0, out);
  d.Feed("\x1b[<0;6;1M", 100, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[3], (KeyEvent{key::kMouseLeft, 6, 1}));
}

}  // namespace
}  // namespace qx::tk
