/*
 * Checks the fixed binary form of a user record: 183 bytes, with numbers stored low byte first and
 * texts stored as a length byte followed by a field of fixed width. One record with distinctive
 * values is serialized and compared byte by byte at the published offsets, then read back and
 * compared as a whole. Further cases cover texts longer than their field, stored lengths that are
 * too large, and input that is too short. Any change of a width or of the field order moves all
 * later offsets and makes stored records unreadable.
 */
#include "users/user_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qx {
namespace {

// Every field holds a value whose bytes differ from its neighbours', so a
// field at the wrong offset or of the wrong width shows.
UserRecord FullRecord() {
  UserRecord r;
  r.unregistered = true;
  r.name = "Hans Muster";
  r.level = "7";
  r.mode = "P";
  r.place = "Amsterdam Noord";
  r.comp = true;
  r.connectTime = 0x11223344;
  r.activityTime = 0x55667788;
  r.holdtime = 0x99AA;
  r.Holdmode = 3;
  r.OUTtimeout = 0xBBCC;
  r.INtimeout = 0xDDEE;
  r.totalconn = 0x01020304;
  r.totaltime = 0x05060708;
  r.lasttime = 0x090A0B0C;
  r.transferStart = 0x0D0E0F10;
  r.Filename = "C:\\QX\\FILES\\UPLOAD.BIN";
  r.expectedChecksum = -1;
  r.filepos = 0x21222324;
  r.Filesize = 0x31323334;
  r.filetype = 6;
  r.fileactive = 2;
  r.ctext = "welcome";
  return r;
}

// Takes ints so that the tables can list values such as 0xFF without a cast for each.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Gives the length byte and the characters but not the unused rest of the field, so a comparison
// with it says nothing about the padding.
std::vector<std::uint8_t> LengthPrefixed(const std::string& s) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

TEST(UserRecordLayout, FieldsLieAtTheirOffsetsLittleEndian) {
  const UserRecordBytes bytes = SerializeUserRecord(FullRecord());
  namespace off = user_record_offset;
  const struct {
    std::size_t offset;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      {off::kUnregistered, Bytes({1})},
      {off::kName, LengthPrefixed("Hans Muster")},
      {off::kLevel, LengthPrefixed("7")},
      {off::kMode, LengthPrefixed("P")},
      {off::kPlace, LengthPrefixed("Amsterdam Noord")},
      {off::kComp, Bytes({1})},
      {off::kConnectTime, Bytes({0x44, 0x33, 0x22, 0x11})},
      {off::kActivityTime, Bytes({0x88, 0x77, 0x66, 0x55})},
      {off::kHoldtime, Bytes({0xAA, 0x99})},
      {off::kHoldmode, Bytes({3})},
      {off::kOUTtimeout, Bytes({0xCC, 0xBB})},
      {off::kINtimeout, Bytes({0xEE, 0xDD})},
      {off::kTotalconn, Bytes({4, 3, 2, 1})},
      {off::kTotaltime, Bytes({8, 7, 6, 5})},
      {off::kLasttime, Bytes({0x0C, 0x0B, 0x0A, 0x09})},
      {off::kTransferStart, Bytes({0x10, 0x0F, 0x0E, 0x0D})},
      {off::kFilename, LengthPrefixed("C:\\QX\\FILES\\UPLOAD.BIN")},
      {off::kExpectedChecksum, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {off::kFilepos, Bytes({0x24, 0x23, 0x22, 0x21})},
      {off::kFilesize, Bytes({0x34, 0x33, 0x32, 0x31})},
      {off::kFiletype, Bytes({6})},
      {off::kFileactive, Bytes({2})},
      {off::kCtext, LengthPrefixed("welcome")},
  };
  // The published offsets are the stored layout's.
  EXPECT_EQ(off::kName, 1u);
  // name takes 1 + 15 bytes from offset 1, level and mode take two each: 1 + 16 + 2 + 2 = 21.
  EXPECT_EQ(off::kPlace, 21u);
  EXPECT_EQ(off::kComp, 47u);
  EXPECT_EQ(off::kHoldmode, 58u);
  EXPECT_EQ(off::kFilename, 79u);
  // Filename takes a length byte and 80 characters: 79 + 81 = 160.
  EXPECT_EQ(off::kExpectedChecksum, 160u);
  EXPECT_EQ(off::kCtext, 174u);
  // ctext is last, with a length byte and 8 characters: 174 + 9 = 183.
  EXPECT_EQ(bytes.size(), 183u);
  for (const auto& c : cases) {
    // Keeps the two iterators below inside the array if an offset is wrong.
    ASSERT_LE(c.offset + c.expected.size(), bytes.size());
    const std::vector<std::uint8_t> actual(bytes.begin() + static_cast<long>(c.offset),
                                           bytes.begin() + static_cast<long>(c.offset + c.expected.size()));
    EXPECT_EQ(actual, c.expected) << "field at offset " << c.offset;
  }
  // Unused characters of a string field are zero: name holds 11 of 15.
  for (std::size_t i = off::kName + 1 + 11; i < off::kLevel; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(UserRecordLayout, RoundTripKeepsEveryField) {
  const UserRecord original = FullRecord();
  const UserRecordBytes bytes = SerializeUserRecord(original);
  UserRecord back;
  ASSERT_TRUE(DeserializeUserRecord(bytes, &back));
  EXPECT_EQ(back, original);
  // Serializing the copy again also compares the bytes, padding included.
  EXPECT_EQ(SerializeUserRecord(back), bytes);
}

TEST(UserRecordLayout, OverlongStringsAreCutBothWays) {
  UserRecord r;
  r.name = std::string(40, 'N');
  r.ctext = "connecttext";
  r.level = "12";
  const UserRecordBytes bytes = SerializeUserRecord(r);
  // The length byte holds the cut length, not that of the original text.
  EXPECT_EQ(bytes[user_record_offset::kName], 15);
  EXPECT_EQ(bytes[user_record_offset::kLevel], 1);
  EXPECT_EQ(bytes[user_record_offset::kCtext], 8);

  // A stored length above the width (a damaged state file) reads as the width.
  UserRecordBytes damaged{};
  damaged[user_record_offset::kName] = 200;
  damaged[user_record_offset::kCtext] = 255;
  for (std::size_t i = user_record_offset::kName + 1; i < user_record_offset::kLevel; ++i) damaged[i] = 'x';
  // A read of more than 15 characters would take in this byte as the sixteenth and show it as a Y
  // at the end of the name.
  damaged[user_record_offset::kLevel] = 'Y';  // the next field's length byte
  // Any byte other than zero counts as true, not only 1.
  damaged[user_record_offset::kUnregistered] = 2;
  UserRecord back;
  ASSERT_TRUE(DeserializeUserRecord(damaged, &back));
  EXPECT_EQ(back.name, std::string(15, 'x'));
  // The stored length alone decides: 255 is reduced to 8, and the eight zero bytes are part of the
  // text, not its end.
  EXPECT_EQ(back.ctext, std::string(8, '\0'));
  EXPECT_TRUE(back.unregistered);
}

TEST(UserRecordLayout, ShortInputIsRefusedAndLeavesTheRecord) {
  UserRecord r = FullRecord();
  const UserRecordBytes bytes = SerializeUserRecord(UserRecord{});
  // One byte less than the 183 needed. The size has to be checked before the first field is
  // written, or the record would be left half changed.
  EXPECT_FALSE(DeserializeUserRecord(std::span<const std::uint8_t>(bytes.data(), 182), &r));
  EXPECT_EQ(r, FullRecord());
}

}  // namespace
}  // namespace qx
