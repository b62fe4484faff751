/*
 * Feeds byte strings, each with a time in milliseconds, to a KeyDecoder and compares the events it
 * appends to a vector with the expected ones. Time reaches the decoder as an argument of Feed and
 * Expire, so the tests never sleep and can hit a time limit to the millisecond. Most cases sit in
 * tables and run on a fresh decoder through Decode or Reads, which finish with an Expire that
 * settles whatever is still waiting. Tests about the waiting itself, or about clicks that depend
 * on earlier clicks, drive one decoder step by step.
 */
#include "toolkit/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/key_codes.h"

namespace qx::tk {
namespace {

// Returns what Feed yields at once plus what the timeout releases: a lone "\x1b" gives nothing
// from Feed and kEsc from Expire. The decoder is new on each call, so no earlier click or learnt
// Alt report can colour the result.
std::vector<KeyEvent> Decode(const std::string& bytes, std::int64_t now = 0) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed(bytes, now, out);
  d.Expire(now + KeyDecoder::kEscWaitMs, out);
  return out;
}

// The bytes are a C string, so a case can't hold a NUL: the conversion to std::string would stop
// there. Codes go beyond 255, hence the int.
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
    // Must stop the test rather than just record a failure, as out[0] on an empty vector is
    // undefined.
    ASSERT_EQ(out.size(), 1u) << "bytes " << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(out[0].code, c.code) << "bytes " << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheirRest) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  // The three reads join to "\x1b[1;5A", which is Ctrl-Up, and the x behind the final byte is a
  // key of its own.
  d.Feed("\x1b[1;", 0, out);
  d.Feed("5", 10, out);
  EXPECT_TRUE(out.empty());
  // Deadline is a time while half a sequence waits and -1 once nothing does; a key wait that
  // ignored it would sleep past the moment to call Expire.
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
  // The limit counts from the time given to Feed and includes its last millisecond: one short of
  // it nothing comes, exactly on it the Esc does.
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
  // The literal is in two parts because a hex escape takes in every hex digit that follows, and
  // 'a' is one. 0xC3 needs a continuation byte; 'a' is none, so the lead becomes '?' and the 'a'
  // is still read as a key.
  const std::vector<KeyEvent> bad = Decode("\xc3" "a");
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0].code, '?');
  EXPECT_EQ(bad[1].code, 'a');
  EXPECT_TRUE(Decode("\x1b[" + std::string(100, '1')).empty());
  // Two bytes of a three-byte character give one '?' together, not one each.
  const std::vector<KeyEvent> cut = Decode("\xe2\x96");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].code, '?');
}

// The unambiguous reports: kitty's CSI code;mods u (with its ":" parts and
// keypad numbers) and xterm's modifyOtherKeys CSI 27;mods;code ~.
const KeyCase kReports[] = {
    {"\x1b[27u", key::kEsc}, {"\x1b[27;3u", key::kAltEsc}, {"\x1b[27;3;27~", key::kAltEsc},
    {"\x1b[97;3u", key::Alt('a')}, {"\x1b[120;3u", key::Alt('x')}, {"\x1b[99;4u", key::Alt('c')},
    {"\x1b[99;7u", key::Alt('c')}, {"\x1b[27;3;97~", key::Alt('a')}, {"\x1b[27;9;104~", key::Alt('h')},
    {"\x1b[49;3u", key::AltDigit(1)}, {"\x1b[45;3u", key::kAltMinus}, {"\x1b[61;3u", key::kAltEquals},
    {"\x1b[97;5u", 1}, {"\x1b[113;5u", 17}, {"\x1b[27;5;97~", 1}, {"\x1b[27;6;65~", 1}, {"\x1b[91;5u", key::kEsc},
    {"\x1b[93;5u", 29}, {"\x1b[32;5u", ' '},
    {"\x1b[13u", key::kEnter}, {"\x1b[13;2u", key::kEnter}, {"\x1b[13;5u", key::kCtrlEnter},
    {"\x1b[27;5;13~", key::kCtrlEnter}, {"\x1b[13;3u", key::kAltEnter},
    {"\x1b[9;2u", key::kShiftTab}, {"\x1b[9;5u", key::kCtrlTab}, {"\x1b[27;2;9~", key::kShiftTab},
    {"\x1b[127;5u", key::kCtrlBackspace}, {"\x1b[127;3u", key::kAltBackspace}, {"\x1b[27;5;8~", key::kCtrlBackspace},
    {"\x1b[97u", 'a'}, {"\x1b[97;2u", 'A'}, {"\x1b[228u", 0x84},
    {"\x1b[97;3:1u", key::Alt('a')}, {"\x1b[97:65;3u", key::Alt('a')}, {"\x1b[1;5:1A", key::kCtrlUp},
    {"\x1b[57414u", key::kEnter}, {"\x1b[57414;5u", key::kCtrlEnter}, {"\x1b[57399u", '0'}, {"\x1b[57413u", '+'},
    {"\x1b[57417;5u", key::kCtrlLeft}, {"\x1b[57423u", key::kHome}, {"\x1b[57426;5u", key::kCtrlDel},
};

TEST(KeyDecoder, ReportedKeysComeWholeAndAtOnce) {
  for (const KeyCase& c : kReports) {
    // Decode would not do here: its Expire could hide a key that came out late. Without it, the
    // event must come from Feed alone.
    KeyDecoder d;
    std::vector<KeyEvent> out;
    d.Feed(c.bytes, 0, out);
    ASSERT_EQ(out.size(), 1u) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(out[0].code, c.code) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(d.Deadline(), -1) << "nothing waits: " << testing::PrintToString(std::string(c.bytes));
  }
  // Keys the station has no code for vanish whole, and so do the
  // terminal's answers to the start-up questions.
  for (const char* bytes : {"\x1b[57441;2u", "\x1b[57376u", "\x1b[50;5u", "\x1b[27;5;50~", "\x1b[32;3u",
                            "\x1b[228;3u", "\x1b[0u", "\x1b[?1u", "\x1b[>4;2m", "\x1b[?62;22c", "\x1b[?0u"}) {
    EXPECT_TRUE(Decode(std::string(bytes) + "").empty()) << testing::PrintToString(std::string(bytes));
    // The added z fails the comparison if the decoder ends the sequence too early, leaking bytes,
    // or too late, swallowing the z.
    EXPECT_EQ(Decode(std::string(bytes) + "z"), (std::vector<KeyEvent>{{'z'}}))
        << "what follows is read whole: " << testing::PrintToString(std::string(bytes));
  }
}

// Reads, each at its time; the waiting Esc expires between them as it does
// in the key wait.
struct Read {
  std::string bytes;
  std::int64_t at;
};
// One decoder takes all the reads, so what it learns in one counts in the next. Expire runs before
// Feed: for an Esc at 0 and a c at kEscWaitMs, the Esc is delivered first and the c stands alone;
// the other way round they could join into Alt-C. The list must not be empty, because back() is
// used after the loop.
std::vector<KeyEvent> Reads(const std::vector<Read>& reads, bool altReported = false) {
  KeyDecoder d;
  d.SetAltReported(altReported);
  std::vector<KeyEvent> out;
  for (const Read& r : reads) {
    d.Expire(r.at, out);
    d.Feed(r.bytes, r.at, out);
  }
  d.Expire(reads.back().at + 1000, out);
  return out;
}

// One event per byte, so it suits plain ASCII text. The cast keeps a byte above 127 from turning
// into a negative code.
std::vector<KeyEvent> Keys(std::string_view typed) {
  std::vector<KeyEvent> v;
  for (char c : typed) v.push_back({c == '\r' ? key::kEnter : static_cast<unsigned char>(c)});
  return v;
}

// Esc and c can mean Alt-C or two keys. Without Alt reports the pair is Alt-C if it stands alone
// or another escape follows, but Esc and typed text if more characters come with it. Once the
// terminal is known to report Alt, by the flag or by a first reported Alt key, the pair is two
// keys.
TEST(KeyDecoder, EscBeforeACharacterIsReadByHowItCame) {
  const int altC = key::Alt('c');
  const std::vector<KeyEvent> escThenC = {{key::kEsc}, {'c'}};
  struct Case {
    const char* what;
    std::vector<Read> reads;
    bool altReported;
    // Events are compared whole. Alt-C put together from two reads also carries the plain 'c' as
    // its fourth value; from a single read it does not.
    std::vector<KeyEvent> keys;
  };
  std::vector<KeyEvent> typedLine = {{key::kEsc}};
  for (const KeyEvent& k : Keys("c DB0BOX\r")) typedLine.push_back(k);
  const Case cases[] = {
      {"an Alt key in one piece", {{"\x1b" "c", 0}}, false, {{altC}}},
      {"two Alt keys in one read", {{"\x1b" "c\x1b" "d", 0}}, false, {{altC}, {key::Alt('d')}}},
      {"a typed-ahead command line", {{"\x1b" "c DB0BOX\r", 0}}, false, typedLine},
      {"Esc, then the letter soon", {{"\x1b", 0}, {"c", 20}}, false, {{altC, 0, 0, 'c'}}},
      {"Esc, then the letter and more", {{"\x1b", 0}, {"c DB0BOX\r", 20}}, false, typedLine},
      {"Esc, then the letter late", {{"\x1b", 0}, {"c", KeyDecoder::kEscWaitMs}}, false, escThenC},
      {"Alt reported: Esc and a letter together", {{"\x1b" "c", 0}}, true, escThenC},
      {"Alt reported: Esc, then the letter soon", {{"\x1b", 0}, {"c", 20}}, true, escThenC},
      {"Alt reported: Esc Esc", {{"\x1b\x1b", 0}}, true, {{key::kEsc}, {key::kEsc}}},
      {"Alt reported: sequences stay keys", {{"\x1b[A\x1bOP", 0}}, true, {{key::kUp}, {key::F(1)}}},
      {"learnt from the first reported Alt key", {{"\x1b[97;3u", 0}, {"\x1b" "c", 10}}, false,
       {{key::Alt('a')}, {key::kEsc}, {'c'}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Reads(c.reads, c.altReported), c.keys) << c.what;
}

TEST(KeyDecoder, HalfASequenceIsNeverTyped) {
  struct Case {
    const char* what;
    std::vector<Read> reads;
    std::vector<KeyEvent> keys;
  };
  // An x at 200 shows that the timeout dropped the half sequence; otherwise x would be taken as
  // its final byte and vanish. An overlong run is skipped up to its final byte: after 70 digits,
  // "1;5A" still belongs to it and the x is the first key.
  const Case cases[] = {
      {"the rest never came", {{"\x1b[1;5", 0}, {"x", 200}}, {{'x'}}},
      {"Alt and the rest never came", {{"\x1b\x1b[1", 0}, {"x", 200}}, {{'x'}}},
      {"overlong, with its final byte", {{"\x1b[" + std::string(70, '1'), 0}, {"1;5Ax", 10}}, {{'x'}}},
      {"overlong, never ended", {{"\x1b[" + std::string(70, '1'), 0}, {"x", 200}}, {{'x'}}},
      {"broken off by a control byte", {{"\x1b[1\rx", 0}}, {{key::kEnter}, {'x'}}},
      {"Esc with \"[\" alone", {{"\x1b[", 0}}, {{key::kEsc}, {'['}}},
      {"Esc with \"O\" alone is Alt-O", {{"\x1bO", 0}}, {{key::Alt('o')}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Reads(c.reads), c.keys) << c.what;
}

TEST(KeyDecoder, MouseClicksAndDoubleClicksCarryTheirCell) {
  // One decoder for all the steps, since a double click depends on the time and cell of the press
  // before.
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed("\x1b[<0;12;7M\x1b[<0;12;7m", 0, out);       // left press and release
  d.Feed("\x1b[<0;12;7M", 200, out);                   // again soon: double
  // Just 100 ms after the double click, yet single: a double click uses up both presses.
  d.Feed("\x1b[<0;12;7M", 300, out);                   // a third starts anew
  d.Feed("\x1b[<2;1;1M", 2000, out);                   // right
  d.Feed("\x1b[<1;80;50M", 2100, out);                 // middle
  d.Feed("\x1b[<0;5;5M", 3000, out);
  d.Feed("\x1b[<0;6;5M", 3100, out);                   // another cell: single
  d.Feed("\x1b[<64;3;3M\x1b[<65;3;3M", 4000, out);     // wheel
  // X10 sends each value plus 32: the space is button 0, and each '!' (33) is 1.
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
  // Motion adds 32 to the button number and Shift adds 4, so 36 is the left button held with
  // Shift, 34 the right button and 35 none. In X10, '@' (64) less 32 is again 32, and '+' (43) is
  // cell 11. Cells beyond 80 by 50 pass unchanged.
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
  // The press was at column 5, while the motion and the release end at column 6. The next press,
  // at 6, must be compared with the earlier press; measured against the release it would count as
  // a double click.
  d.Feed("\x1b[<0;5;1M\x1b[<32;6;1M\x1b[<0;6;1m", 0, out);
  d.Feed("\x1b[<0;6;1M", 100, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[3], (KeyEvent{key::kMouseLeft, 6, 1}));
}

}  // namespace
}  // namespace qx::tk
