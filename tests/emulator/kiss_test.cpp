/*
 * Checks KISS framing against literal wire bytes: how data and parameter frames are encoded, and
 * how a Decoder turns a byte stream back into payloads, handing each to a callback.
 */
#include "emulator/kiss.h"

#include "gtest/gtest.h"

namespace qx::emulator {
namespace {

TEST(KissTest, EscapesAndRoundTrips) {
  // The last two bytes have a meaning only after a FESC, so on the wire they stay as they are: DC
  // DD.
  Bytes payload{0x01, kiss::kFend, 0x02, kiss::kFesc, kiss::kTfend, kiss::kTfesc};
  Bytes wire = kiss::EncodeData(payload);
  EXPECT_EQ(wire, (Bytes{0xC0, 0x00, 0x01, 0xDB, 0xDC, 0x02, 0xDB, 0xDD, 0xDC, 0xDD, 0xC0}));
  std::vector<Bytes> got;
  kiss::Decoder decoder([&](const Bytes& f) { got.push_back(f); });
  // Byte by byte, with doubled FENDs between frames as many modems send.
  Bytes stream = wire;
  stream.push_back(0xC0);
  stream.insert(stream.end(), wire.begin(), wire.end());
  for (std::uint8_t b : stream) decoder.Feed(&b, 1);
  // The extra FENDs must not produce an empty third frame.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], payload);
  EXPECT_EQ(got[1], payload);
}

TEST(KissTest, DecoderSkipsCommandsOtherPortsAndOversizedFrames) {
  std::vector<Bytes> got;
  kiss::Decoder decoder([&](const Bytes& f) { got.push_back(f); }, 8);
  Bytes stream = kiss::EncodeParameter(kiss::kTxDelay, 30);   // not data
  Bytes port1 = kiss::Encode(0x10, Bytes{1, 2}.data(), 2);    // data of port 1
  Bytes big = kiss::EncodeData(Bytes(20, 7));                 // over the limit
  Bytes good = kiss::EncodeData(Bytes{9, 9, 9});
  for (const Bytes* b : {&port1, &big, &good}) stream.insert(stream.end(), b->begin(), b->end());
  decoder.Feed(stream.data(), stream.size());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Bytes{9, 9, 9}));
  // Only the 20-byte frame counts as dropped; the parameter frame and the one for port 1 are
  // passed over uncounted.
  EXPECT_EQ(decoder.dropped(), 1u);
}

TEST(KissTest, ParameterFrames) {
  EXPECT_EQ(kiss::EncodeParameter(kiss::kPersistence, 63), (Bytes{0xC0, 0x02, 63, 0xC0}));
  // The port goes in the high four bits: port 3 and command 1 give 0x31.
  EXPECT_EQ(kiss::EncodeParameter(kiss::kTxDelay, 30, 3), (Bytes{0xC0, 0x31, 30, 0xC0}));
  EXPECT_EQ(kiss::EncodeParameter(kiss::kReturn, 0), (Bytes{0xC0, 0xFF, 0xC0}));
}

}  // namespace
}  // namespace qx::emulator
