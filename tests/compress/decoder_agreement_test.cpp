// The fast decoder must give exactly what the linear search gives, for
// malformed frames too. Frames sit in buffers of their exact size, so the
// sanitizer sees any read past the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "compress/decoder.h"
#include "compress/encoder.h"
#include "tests/compress/test_tables.h"

namespace qx::compress {
namespace {

using test_support::B;
using test_support::Bytes;
using test_support::FrameFunction;

struct Result {
  bool ok;
  Bytes bytes;
};

Result Run(FrameFunction f, const CodeTable& table, const Bytes& frame, std::size_t room) {
  Bytes buffer = frame;
  buffer.resize(std::max(room, frame.size()));
  std::uint16_t count = static_cast<std::uint16_t>(frame.size());
  bool ok = f(table, buffer, count);
  buffer.resize(count);
  return {ok, buffer};
}

void ExpectSameDecoding(const CodeTable& table, const Bytes& frame) {
  // In a data buffer, and in one of the frame's exact size.
  for (std::size_t room : {std::size_t{512}, frame.size()}) {
    Result linear = Run(DecodeLinear, table, frame, room);
    Result fast = Run(Decode, table, frame, room);
    ASSERT_EQ(linear.ok, fast.ok) << ::testing::PrintToString(frame);
    ASSERT_EQ(linear.bytes, fast.bytes);
    if (!linear.ok) {
      ASSERT_EQ(linear.bytes, frame);
    }
  }
}

Bytes Coded(const CodeTable& table, const Bytes& data) {
  Bytes buffer = data;
  buffer.push_back(0);
  std::uint16_t count = static_cast<std::uint16_t>(data.size());
  EXPECT_TRUE(Encode(table, buffer, count));
  buffer.resize(count);
  return buffer;
}

class CompressDecoderAgreement : public ::testing::TestWithParam<int> {
 protected:
  const CodeTable& Table() const {
    return GetParam() == 0 ? test_support::ShippedTable() : test_support::CraftedTable();
  }
  std::mt19937 random{static_cast<unsigned>(GetParam() + 11)};
  int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  Bytes Text(int n) {
    static const std::string letters = "abc etaoinshrdlu DB0FHN DL1ABC 73\r0123456789>";
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(letters[Below(letters.size())]);
    return out;
  }
};

TEST_P(CompressDecoderAgreement, DamagedCodedFrames) {
  for (int round = 0; round < 3000; ++round) {
    Bytes frame = Coded(Table(), Text(1 + Below(255)));
    switch (round % 6) {
      case 0:  // truncated
        frame.resize(Below(frame.size() + 1));
        break;
      case 1:  // bits flipped
        for (int k = 0; k <= Below(4); ++k)
          frame[Below(frame.size())] ^= static_cast<std::uint8_t>(1 << Below(8));
        break;
      case 2:  // wrong count
        frame[0] = static_cast<std::uint8_t>(Below(255));
        break;
      case 3:  // trailing zeros or junk
        for (int k = 0; k <= Below(8); ++k)
          frame.push_back(round % 12 == 3 ? 0 : static_cast<std::uint8_t>(random()));
        break;
      case 4:  // padding bits set
        frame.back() |= 1;
        break;
      default:
        break;
    }
    ExpectSameDecoding(Table(), frame);
  }
}

TEST_P(CompressDecoderAgreement, RandomFrames) {
  for (int round = 0; round < 3000; ++round) {
    Bytes frame(Below(513));
    for (auto& b : frame) b = static_cast<std::uint8_t>(random());
    if (!frame.empty() && frame[0] == 255 && round % 2) frame[0] = 0;
    ExpectSameDecoding(Table(), frame);
  }
}

// The code bits of `symbols`, packed as a coded frame carries them, even
// where the encoder would send the frame plain.
Bytes Pack(const CodeTable& table, const Bytes& symbols) {
  Bytes out;
  int used = 8;
  for (std::uint8_t s : symbols)
    for (int i = 0; i < table.Length(s); ++i) {
      if (used == 8) {
        out.push_back(0);
        used = 0;
      }
      if (table.Entry(s).code & (0x8000u >> i)) out.back() |= static_cast<std::uint8_t>(0x80u >> used);
      ++used;
    }
  return out;
}

TEST_P(CompressDecoderAgreement, LongestFrames) {
  // 255 bytes of the longest codes: the largest coded frame there can be.
  std::vector<int> byLength(kCodedSymbols);
  for (int s = 0; s < kCodedSymbols; ++s) byLength[s] = s;
  std::stable_sort(byLength.begin(), byLength.end(),
                   [&](int a, int b) { return Table().Length(a) > Table().Length(b); });
  Bytes data;
  for (int i = 0; i < 255; ++i) data.push_back(static_cast<std::uint8_t>(byLength[i % 3]));
  Bytes frame = Pack(Table(), data);
  frame.insert(frame.begin(), 254);
  if (GetParam() == 1) {
    ASSERT_EQ(frame.size(), 511u);
  }
  EXPECT_EQ(test_support::Apply(Decode, Table(), frame).bytes, data);
  ExpectSameDecoding(Table(), frame);
  frame.pop_back();
  ExpectSameDecoding(Table(), frame);
  // Every byte value alone and as a full 255-byte frame.
  for (int b = 0; b < 256; ++b) {
    ExpectSameDecoding(Table(), Coded(Table(), {static_cast<std::uint8_t>(b)}));
    ExpectSameDecoding(Table(), Coded(Table(), Bytes(255, static_cast<std::uint8_t>(b))));
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, CompressDecoderAgreement, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Shipped" : "Crafted"; });

}  // namespace
}  // namespace qx::compress
