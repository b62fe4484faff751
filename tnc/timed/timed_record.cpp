/*
 * Packs timed entries into fixed 56-byte records and back, and joins such records into one byte
 * list with a count in front. Encoding and decoding share one set of offsets, and both switch on
 * the type byte, which decides how the bytes from offset 13 are laid out, so a change on one side
 * needs its match on the other. The list functions only add and check the framing; the fields are
 * left to the record functions.
 */
#include "tnc/timed/timed_record.h"

#include <algorithm>
#include <cstdint>

namespace qx::tnc {
namespace {

constexpr std::size_t kNameAt = 0;
constexpr std::size_t kCountAt = 9;
constexpr std::size_t kChannelAt = 11;
constexpr std::size_t kTypeAt = 12;
constexpr std::size_t kVariantAt = 13;
// A string takes a length byte plus its width: 13 + 1 + 6 puts the second call at 20, the content
// follows at 27, and 27 + 1 + 28 ends at 56.
constexpr std::size_t kSecondCallAt = kVariantAt + 1 + TimedEntry::kCallWidth;
constexpr std::size_t kContentAt = kSecondCallAt + 1 + TimedEntry::kCallWidth;
static_assert(kContentAt + 1 + TimedEntry::kContentWidth == kTimedRecordSize);

void PutString(std::string& r, std::size_t at, std::size_t width, const std::string& s) {
  // Cutting to the width keeps a long text out of the next field.
  const std::size_t n = std::min(s.size(), width);
  r[at] = static_cast<char>(n);
  std::copy_n(s.begin(), n, r.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

void PutWord(std::string& r, std::size_t at, std::uint16_t v) {
  r[at] = static_cast<char>(v & 0xFF);
  r[at + 1] = static_cast<char>(v >> 8);
}

std::string GetString(const std::string& r, std::size_t at, std::size_t width) {
  // The stored length is capped too: a name whose length byte says 200 yields 8 characters, not
  // its neighbours' bytes.
  const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(r[at]), width);
  return r.substr(at + 1, n);
}

std::uint16_t GetWord(const std::string& r, std::size_t at) {
  // The casts stop a byte above 0x7F from being sign-extended; bytes 2C 01 give 300.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(r[at]) | static_cast<unsigned char>(r[at + 1]) << 8);
}

}  // namespace

// The firedDate and firedMs marks are not written, so they do not outlast a save.
std::string EncodeTimedEntry(const TimedEntry& e) {
  std::string r(kTimedRecordSize, '\0');
  PutString(r, kNameAt, TimedEntry::kNameWidth, e.name);
  PutWord(r, kCountAt, e.count);
  r[kChannelAt] = static_cast<char>(e.channel);
  r[kTypeAt] = static_cast<char>(e.type);
  switch (e.type) {
    case kTypePair:
      PutString(r, kVariantAt, TimedEntry::kCallWidth, e.firstCall);
      PutString(r, kSecondCallAt, TimedEntry::kCallWidth, e.secondCall);
      PutString(r, kContentAt, TimedEntry::kContentWidth, e.content);
      break;
    case kTypeInterval:
      PutWord(r, kVariantAt, e.interval);
      PutWord(r, kVariantAt + 2, e.countdown);
      break;
    case kTypeTime: PutString(r, kVariantAt, TimedEntry::kTimeWidth, e.time); break;
    default: break;
  }
  return r;
}

TimedEntry DecodeTimedEntry(std::string_view record) {
  std::string r(record.substr(0, kTimedRecordSize));
  // After the padding the fixed offsets can be read without bounds checks, even for an empty
  // record.
  r.resize(kTimedRecordSize, '\0');
  TimedEntry e;
  e.name = GetString(r, kNameAt, TimedEntry::kNameWidth);
  e.count = GetWord(r, kCountAt);
  e.channel = static_cast<std::uint8_t>(r[kChannelAt]);
  e.type = static_cast<std::uint8_t>(r[kTypeAt]);
  switch (e.type) {
    case kTypePair:
      e.firstCall = GetString(r, kVariantAt, TimedEntry::kCallWidth);
      e.secondCall = GetString(r, kSecondCallAt, TimedEntry::kCallWidth);
      e.content = GetString(r, kContentAt, TimedEntry::kContentWidth);
      break;
    case kTypeInterval:
      e.interval = GetWord(r, kVariantAt);
      e.countdown = GetWord(r, kVariantAt + 2);
      break;
    case kTypeTime: e.time = GetString(r, kVariantAt, TimedEntry::kTimeWidth); break;
    default: break;
  }
  return e;
}

std::string SerialiseTimedTexts(const std::vector<TimedEntry>& entries) {
  std::string out;
  const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((n >> shift) & 0xFF));
  for (const TimedEntry& e : entries) {
    out.push_back(static_cast<char>(kTimedRecordSize));
    out += EncodeTimedEntry(e);
  }
  return out;
}

bool DeserialiseTimedTexts(std::string_view bytes, std::vector<TimedEntry>* out, std::size_t* used) {
  out->clear();
  if (bytes.size() < 4) return false;
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  std::size_t at = 4;
  std::vector<TimedEntry> list;
  for (std::uint32_t k = 0; k < n; ++k) {
    // Each record takes at least its length byte: a count beyond the bytes
    // is a damaged file, not a reason to reserve memory for it.
    if (at >= bytes.size()) return false;
    const std::size_t length = static_cast<unsigned char>(bytes[at++]);
    // Here at is at most the size, so the subtraction cannot wrap.
    if (bytes.size() - at < length) return false;
    list.push_back(DecodeTimedEntry(bytes.substr(at, length)));
    // Steps by the stored length, not by 56, so a shorter or longer record still leaves at on the
    // next length byte.
    at += length;
  }
  *out = std::move(list);
  if (used != nullptr) *used = at;
  return true;
}

}  // namespace qx::tnc
