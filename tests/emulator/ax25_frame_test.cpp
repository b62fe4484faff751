/*
 * Checks the AX.25 frame codec without a channel or TNC: call parsing, encoding and decoding,
 * monitor header texts and the frame checksum. Frames are mostly built from parsed calls and a
 * control byte. They are then encoded and decoded again, damaged at known byte offsets, or
 * rendered as text.
 */
#include "emulator/ax25_frame.h"

#include "gtest/gtest.h"

namespace qx::emulator {
namespace {

// A call that fails to parse is reported but does not stop the test. For a digipeater, bit7 set
// means it has already repeated the frame.
Ax25Address Call(const char* text, bool bit7 = false) {
  Ax25Address a;
  EXPECT_TRUE(ParseCall(text, &a)) << text;
  a.bit7 = bit7;
  return a;
}

// A call has at most six letters or digits, and its SSID runs from 0 to 15. Lower case is raised,
// and SSID 0 is dropped from the text.
TEST(Ax25FrameTest, CallParsing) {
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
  } cases[] = {
      {"dl1abc", true, "DL1ABC"}, {"DL1ABC-0", true, "DL1ABC"}, {"DB0XYZ-15", true, "DB0XYZ-15"},
      {"DB0XYZ-16", false, ""},   {"TOOLONG1", false, ""},      {"", false, ""},
      {"DL1-", false, ""},        {"DL/ABC", false, ""},        {"A-123", false, ""},
  };
  for (const Case& c : cases) {
    Ax25Address a;
    EXPECT_EQ(ParseCall(c.text, &a), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a.Text(), c.shown);
    }
  }
}

TEST(Ax25FrameTest, EncodeDecodeRoundTripWithDigipeaters) {
  Ax25Frame f;
  f.destination = Call("DL2XYZ-3");
  f.source = Call("DL1ABC");
  for (int i = 0; i < 8; ++i) f.digipeaters.push_back(Call(("DB0D" + std::to_string(i)).c_str(), i < 3));
  f.SetCommand(true);
  f.control = ControlI(5, 3, true);
  f.info = Bytes(256, 0xC0);
  Bytes raw = EncodeFrame(f);
  // Ten addresses of 7 bytes (destination, source, eight digipeaters), then control, PID and 256
  // information bytes: 328.
  EXPECT_EQ(raw.size(), 7u * 10 + 2 + 256);
  auto back = DecodeFrame(raw);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->destination.Text(), "DL2XYZ-3");
  EXPECT_EQ(back->source.Text(), "DL1ABC");
  ASSERT_EQ(back->digipeaters.size(), 8u);
  EXPECT_TRUE(back->digipeaters[2].bit7);
  EXPECT_FALSE(back->digipeaters[3].bit7);
  // Digipeaters 0 to 2 are marked as repeated, so index 3 is the next to act.
  EXPECT_EQ(back->NextDigipeater(), 3);
  EXPECT_EQ(back->Type(), FrameType::kI);
  EXPECT_EQ(back->Nr(), 5);
  EXPECT_EQ(back->Ns(), 3);
  EXPECT_TRUE(back->PollFinal());
  EXPECT_TRUE(back->IsCommand());
  EXPECT_EQ(back->info, f.info);
}

TEST(Ax25FrameTest, RejectsMalformedFrames) {
  Ax25Frame f;
  f.destination = Call("CQ");
  f.source = Call("DL1ABC");
  f.control = ControlU(FrameType::kUI, false);
  f.info = {'h', 'i'};
  Bytes good = EncodeFrame(f);
  ASSERT_TRUE(DecodeFrame(good).has_value());
  // Two addresses fill exactly 14 bytes, so this cut leaves no control byte.
  Bytes shortFrame(good.begin(), good.begin() + 14);
  EXPECT_FALSE(DecodeFrame(shortFrame).has_value());
  Bytes badCall = good;
  // Address characters travel shifted left by one bit, so the bad character must be shifted too.
  badCall[0] = '!' << 1;
  EXPECT_FALSE(DecodeFrame(badCall).has_value());
  Bytes noEnd = good;
  // Byte 13 is the source's SSID byte, whose low bit marks the last address.
  noEnd[13] &= 0xFE;  // address field never ends
  EXPECT_FALSE(DecodeFrame(noEnd).has_value());
  Bytes sWithInfo = good;
  // Byte 14 is the control byte. The PID and "hi" still follow it, which a supervisory frame may
  // not carry.
  sWithInfo[14] = ControlS(FrameType::kRR, 1, false);
  EXPECT_FALSE(DecodeFrame(sWithInfo).has_value());
  EXPECT_FALSE(DecodeFrame(nullptr, 0).has_value());
}

// The suffix joins command or response with the poll/final bit: "+" and "^" are commands with and
// without it, "-" and "v" responses. I21 gives N(R) 2 before N(S) 1.
TEST(Ax25FrameTest, MonitorHeaders) {
  struct Case {
    std::uint8_t control;
    bool command;
    bool digiRepeated;
    const char* header;
  } cases[] = {
      {ControlI(2, 1, false), true, true, "fm DL1ABC to DL2XYZ via DB0AA* ctl I21^ pid F0"},
      {ControlS(FrameType::kRR, 3, true), false, false, "fm DL1ABC to DL2XYZ via DB0AA ctl RR3-"},
      {ControlS(FrameType::kRNR, 0, false), false, true, "fm DL1ABC to DL2XYZ via DB0AA* ctl RNR0v"},
      {ControlS(FrameType::kREJ, 7, true), true, true, "fm DL1ABC to DL2XYZ via DB0AA* ctl REJ7+"},
      {ControlU(FrameType::kSABM, true), true, true, "fm DL1ABC to DL2XYZ via DB0AA* ctl SABM+"},
      {ControlU(FrameType::kUA, true), false, true, "fm DL1ABC to DL2XYZ via DB0AA* ctl UA-"},
      {ControlU(FrameType::kDM, false), false, true, "fm DL1ABC to DL2XYZ via DB0AA* ctl DMv"},
      {ControlU(FrameType::kDISC, true), true, true, "fm DL1ABC to DL2XYZ via DB0AA* ctl DISC+"},
      {ControlU(FrameType::kUI, false), true, false, "fm DL1ABC to DL2XYZ via DB0AA ctl UI^ pid F0"},
      // Version 2.2 frames that 2.0 stations hear from newer ones.
      {ControlU(FrameType::kSABME, true), true, false, "fm DL1ABC to DL2XYZ via DB0AA ctl SABME+"},
      {ControlU(FrameType::kXID, true), true, false, "fm DL1ABC to DL2XYZ via DB0AA ctl XID+"},
      {ControlU(FrameType::kTEST, false), false, false, "fm DL1ABC to DL2XYZ via DB0AA ctl TESTv"},
  };
  for (const Case& c : cases) {
    Ax25Frame f;
    f.destination = Call("DL2XYZ");
    f.source = Call("DL1ABC");
    f.digipeaters.push_back(Call("DB0AA", c.digiRepeated));
    f.SetCommand(c.command);
    f.control = c.control;
    EXPECT_EQ(MonitorHeader(f), c.header);
  }
}

TEST(Ax25FrameTest, FrameCheckSequence) {
  const char* text = "123456789";
  // 0x906E is the published check value of CRC-16/X-25 for these nine digits.
  EXPECT_EQ(Fcs(reinterpret_cast<const std::uint8_t*>(text), 9), 0x906E);
  Bytes frame(text, text + 9);
  AppendFcs(&frame);
  EXPECT_TRUE(CheckFcs(frame.data(), frame.size()));
  frame[3] ^= 1;
  EXPECT_FALSE(CheckFcs(frame.data(), frame.size()));
}

}  // namespace
}  // namespace qx::emulator
