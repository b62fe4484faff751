/*
 * Pins down the compressed frame format byte by byte and checks that encoder and decoders agree on
 * it. A frame starts with the number of data bytes less one, followed by the code bits from the
 * highest bit down, or with 255, followed by the data as it is. Handmade frames use the crafted
 * table, whose short codes can be worked out by hand; the shipped table serves for realistic
 * texts, single bytes and random data. Apply runs an encoder or decoder on a copy of the bytes and
 * returns the success flag with the resulting bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "compress/decoder.h"
#include "compress/encoder.h"
#include "tests/compress/test_tables.h"

namespace qx::compress {
namespace {

using test_support::B;
using test_support::Bytes;
using test_support::CraftedTable;
using test_support::Frame;
using test_support::Apply;
using test_support::ShippedTable;

Bytes Cat(std::initializer_list<std::uint8_t> head, const Bytes& tail = {}) {
  Bytes out(head);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

struct EncodeCase {
  const char* name;
  Bytes data;
  Bytes frame;
};

TEST(CompressEncode, FrameForms) {
  // a = 10, b = 110, c = 1110, x = 16 bits
  Bytes longRun(255, 'a');
  // 255 times 10 makes 510 bits: 63 bytes of 0xAA hold 252 of them, and the last three fill 0xA8
  // with two padding bits. The head is 255 - 1 = 254.
  Bytes longCoded = Cat({254}, Bytes(63, 0xAA));
  longCoded.push_back(0xA8);
  // For "abc" the bits 10 110 1110 split into 10110111 and 0 plus padding, hence 0xB7, 0x00. A
  // coded "x" would need three bytes with its head, so the two-byte plain form wins.
  const EncodeCase cases[] = {
      {"one byte, filled up with zero bits", B("a"), {0x00, 0x80}},
      {"bits end on a byte boundary: no extra byte", B("aaaa"), {0x03, 0xAA}},
      {"codes run across bytes", B("abc"), {0x02, 0xB7, 0x00}},
      {"coded form longer than the data goes plain", B("x"), {255, 'x'}},
      {"byte value 255 has no code: plain", B("a\xff"), {255, 'a', 0xFF}},
      {"255 bytes", longRun, longCoded},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frame out = Apply(Encode, CraftedTable(), c.data);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, c.frame);
    EXPECT_EQ(Apply(DecodeLinear, CraftedTable(), out.bytes).bytes, c.data);
    EXPECT_EQ(Apply(Decode, CraftedTable(), out.bytes).bytes, c.data);
  }
}

TEST(CompressEncode, RefusesWhatNoFrameCanHold) {
  std::array<std::uint8_t, 512> buffer{};
  std::uint16_t count = 0;
  EXPECT_FALSE(Encode(CraftedTable(), buffer, count));
  count = 256;
  EXPECT_FALSE(Encode(CraftedTable(), buffer, count));
  EXPECT_EQ(count, 256);
  // No room for the count byte.
  Bytes exact = B("abc");
  // Coded, "abc" would fit in these three bytes, but the encoder still asks for one byte more than
  // the data, as the plain form would need it.
  count = 3;
  EXPECT_FALSE(Encode(CraftedTable(), exact, count));
  EXPECT_EQ(exact, B("abc"));
}

TEST(CompressEncode, WithoutATableEverythingGoesPlain) {
  CodeTable empty;
  Frame out = Apply(Encode, empty, B("hello"));
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.bytes, Cat({255}, B("hello")));
  EXPECT_TRUE(Apply(Decode, empty, out.bytes).ok);
  // Only the plain form can be read without codes; a coded frame is refused by both decoders.
  EXPECT_FALSE(Apply(Decode, empty, {0x00, 0x80}).ok);
  EXPECT_FALSE(Apply(DecodeLinear, empty, {0x00, 0x80}).ok);
}

struct DecodeCase {
  const char* name;
  Bytes frame;
  bool ok;
  Bytes data;  // when ok
};

TEST(CompressDecode, Frames) {
  // The byte 0xA0 holds 10 twice, so the head decides between "a" and "aa", and a leftover code
  // within the last byte needed does no harm. Whole extra bytes are different: 0xAA, 0x80 under
  // head 0 carries further symbols and is refused, while extra zero bytes match no code and pass.
  const DecodeCase cases[] = {
      {"plain", {255, 'h', 'i'}, true, B("hi")},
      {"padding bits are ignored", {0x00, 0x80}, true, B("a")},
      {"trailing bytes that match no code are ignored", {0x00, 0x80, 0x00, 0x00}, true, B("a")},
      {"a code running past the end reads zeros", {0x00, 0xF0}, true, {0}},
      {"bits left in the last byte are ignored", {0x00, 0xA0}, true, B("a")},
      {"the announced count is what decides", {0x01, 0xA0}, true, B("aa")},
      {"extra bytes with further symbols", {0x00, 0xAA, 0x80}, false, {}},
      {"fewer bytes than announced", {0x01, 0x80}, false, {}},
      {"bits that match no code", {0x00, 0xFF}, false, {}},
      {"count byte only", {0x00}, false, {}},
      {"plain marker only", {255}, false, {}},
      {"empty", {}, false, {}},
  };
  for (const DecodeCase& c : cases) {
    for (auto f : {Decode, DecodeLinear}) {
      SCOPED_TRACE(c.name);
      Frame out = Apply(f, CraftedTable(), c.frame);
      EXPECT_EQ(out.ok, c.ok);
      // A failed decode must leave both bytes and count as they were, so the caller still holds
      // the received frame.
      EXPECT_EQ(out.bytes, c.ok ? c.data : c.frame);  // unchanged on failure
    }
  }
}

TEST(CompressDecode, NeedsRoomForTheResult) {
  // Head 2 announces three bytes, one more than this buffer can hold, although the frame itself is
  // well formed.
  Bytes frame{0x02, 0xA8};  // "aaa" in two bytes
  std::uint16_t count = 2;
  EXPECT_FALSE(Decode(CraftedTable(), frame, count));
  EXPECT_FALSE(DecodeLinear(CraftedTable(), frame, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(frame, (Bytes{0x02, 0xA8}));
}

TEST(CompressDecode, TypicalFramesRoundTripShorter) {
  // The literal is split after \xe1 because a hex escape would otherwise take in the following
  // letter e as another digit.
  const char* frames[] = {
      "DB0FHN>\r",
      "Hello DL1ABC, welcome to the mailbox of DB0FHN in Nuremberg (JN59NK).\r"
      "Type HELP for a list of commands, QUIT to log out.\r",
      "1203 11.03.24 17:03 OE5XBL  ALL     2877 New digipeater OE5XBL-10 is QRV\r",
      "Sch\x94n, dass du wieder einmal vorbeischaust. Viele Gr\x81\xe1" "e!\r",
      "73 de Peter\r",
  };
  for (const char* text : frames) {
    SCOPED_TRACE(text);
    Bytes data = B(text);
    Frame coded = Apply(Encode, ShippedTable(), data);
    ASSERT_TRUE(coded.ok);
    // This also proves the coded form was chosen, since a plain frame would start with 255.
    EXPECT_EQ(coded.bytes[0], data.size() - 1);
    EXPECT_LE(coded.bytes.size(), data.size());
    EXPECT_EQ(Apply(Decode, ShippedTable(), coded.bytes).bytes, data);
    EXPECT_EQ(Apply(DecodeLinear, ShippedTable(), coded.bytes).bytes, data);
  }
}

TEST(CompressDecode, EveryByteValueAloneRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    Bytes data{static_cast<std::uint8_t>(b)};
    Frame coded = Apply(Encode, ShippedTable(), data);
    ASSERT_TRUE(coded.ok);
    ASSERT_GE(coded.bytes.size(), 2u);
    // A coded single byte has head 0, so head 255 can only mean plain, with the value itself
    // behind it.
    if (coded.bytes.size() == 2 && coded.bytes[0] == 255) {
      EXPECT_EQ(coded.bytes[1], b);
    }
    Frame back = Apply(Decode, ShippedTable(), coded.bytes);
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.bytes, data);
  }
}

TEST(CompressDecode, RandomDataGoesPlainAndComesBack) {
  std::mt19937 random(1);
  for (int n : {1, 17, 200, 255}) {
    Bytes data(n);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    Frame coded = Apply(Encode, ShippedTable(), data);
    ASSERT_TRUE(coded.ok);
    // Falling back to plain limits the growth to the one head byte, however badly the data suits
    // the table.
    EXPECT_LE(coded.bytes.size(), data.size() + 1);
    Frame back = Apply(Decode, ShippedTable(), coded.bytes);
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.bytes, data);
  }
}

TEST(CompressSaving, RoundsToTheNearestPercent) {
  struct {
    // Exact halves come out as the lower saving: 3 of 8 saves 62.5 and gives 62, 1 of 200 saves
    // 99.5 and gives 99. Growth is negative, and zero decoded bytes give 0 instead of a division
    // by zero.
    int coded, decoded, saving;
  } cases[] = {{50, 100, 50}, {3, 8, 62}, {1, 200, 99}, {101, 100, -1}, {5, 0, 0}};
  for (auto c : cases) EXPECT_EQ(CompressionSaving(c.coded, c.decoded), c.saving);
}

}  // namespace
}  // namespace qx::compress
