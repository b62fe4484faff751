#include "users/user_record.h"

#include <algorithm>
#include <cstring>

namespace qx {
namespace {

namespace off = user_record_offset;

// Each field starts where the one before it ends; strings take width + 1.
static_assert(off::kName == off::kUnregistered + 1);
static_assert(off::kLevel == off::kName + 1 + UserRecord::kNameWidth);
static_assert(off::kMode == off::kLevel + 1 + UserRecord::kLevelWidth);
static_assert(off::kPlace == off::kMode + 1 + UserRecord::kModeWidth);
static_assert(off::kComp == off::kPlace + 1 + UserRecord::kPlaceWidth);
static_assert(off::kFilename == off::kTransferStart + 4);
static_assert(off::kExpectedChecksum == off::kFilename + 1 + UserRecord::kFilenameWidth);
static_assert(kUserRecordSize == off::kCtext + 1 + UserRecord::kCtextWidth);

class Writer {
 public:
  explicit Writer(std::span<std::uint8_t, kUserRecordSize> out) : out_(out) {
    std::fill(out_.begin(), out_.end(), std::uint8_t{0});
  }
  void U8(std::size_t at, std::uint8_t v) { out_[at] = v; }
  void Flag(std::size_t at, bool v) { out_[at] = v ? 1 : 0; }
  void U16(std::size_t at, std::uint16_t v) {
    out_[at] = static_cast<std::uint8_t>(v);
    out_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void U32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void I32(std::size_t at, std::int32_t v) { U32(at, static_cast<std::uint32_t>(v)); }
  void Str(std::size_t at, const std::string& s, std::size_t width) {
    const std::size_t n = std::min(s.size(), width);
    out_[at] = static_cast<std::uint8_t>(n);
    std::memcpy(out_.data() + at + 1, s.data(), n);
  }

 private:
  std::span<std::uint8_t, kUserRecordSize> out_;
};

class Reader {
 public:
  explicit Reader(const std::uint8_t* in) : in_(in) {}
  std::uint8_t U8(std::size_t at) const { return in_[at]; }
  bool Flag(std::size_t at) const { return in_[at] != 0; }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(in_[at] | (in_[at + 1] << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in_[at + i];
    return v;
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::string Str(std::size_t at, std::size_t width) const {
    const std::size_t n = std::min<std::size_t>(in_[at], width);
    return std::string(reinterpret_cast<const char*>(in_ + at + 1), n);
  }

 private:
  const std::uint8_t* in_;
};

}  // namespace

void SerializeUserRecord(const UserRecord& r, std::span<std::uint8_t, kUserRecordSize> out) {
  Writer w(out);
  w.Flag(off::kUnregistered, r.unregistered);
  w.Str(off::kName, r.name, UserRecord::kNameWidth);
  w.Str(off::kLevel, r.level, UserRecord::kLevelWidth);
  w.Str(off::kMode, r.mode, UserRecord::kModeWidth);
  w.Str(off::kPlace, r.place, UserRecord::kPlaceWidth);
  w.Flag(off::kComp, r.comp);
  w.U32(off::kConnectTime, r.connectTime);
  w.U32(off::kActivityTime, r.activityTime);
  w.U16(off::kHoldtime, r.holdtime);
  w.U8(off::kHoldmode, r.Holdmode);
  w.U16(off::kOUTtimeout, r.OUTtimeout);
  w.U16(off::kINtimeout, r.INtimeout);
  w.I32(off::kTotalconn, r.totalconn);
  w.I32(off::kTotaltime, r.totaltime);
  w.U32(off::kLasttime, r.lasttime);
  w.U32(off::kTransferStart, r.transferStart);
  w.Str(off::kFilename, r.Filename, UserRecord::kFilenameWidth);
  w.I32(off::kExpectedChecksum, r.expectedChecksum);
  w.I32(off::kFilepos, r.filepos);
  w.I32(off::kFilesize, r.Filesize);
  w.U8(off::kFiletype, r.filetype);
  w.U8(off::kFileactive, r.fileactive);
  w.Str(off::kCtext, r.ctext, UserRecord::kCtextWidth);
}

UserRecordBytes SerializeUserRecord(const UserRecord& record) {
  UserRecordBytes bytes;
  SerializeUserRecord(record, std::span<std::uint8_t, kUserRecordSize>(bytes));
  return bytes;
}

bool DeserializeUserRecord(std::span<const std::uint8_t> bytes, UserRecord* record) {
  if (bytes.size() < kUserRecordSize) return false;
  const Reader in(bytes.data());
  UserRecord r;
  r.unregistered = in.Flag(off::kUnregistered);
  r.name = in.Str(off::kName, UserRecord::kNameWidth);
  r.level = in.Str(off::kLevel, UserRecord::kLevelWidth);
  r.mode = in.Str(off::kMode, UserRecord::kModeWidth);
  r.place = in.Str(off::kPlace, UserRecord::kPlaceWidth);
  r.comp = in.Flag(off::kComp);
  r.connectTime = in.U32(off::kConnectTime);
  r.activityTime = in.U32(off::kActivityTime);
  r.holdtime = in.U16(off::kHoldtime);
  r.Holdmode = in.U8(off::kHoldmode);
  r.OUTtimeout = in.U16(off::kOUTtimeout);
  r.INtimeout = in.U16(off::kINtimeout);
  r.totalconn = in.I32(off::kTotalconn);
  r.totaltime = in.I32(off::kTotaltime);
  r.lasttime = in.U32(off::kLasttime);
  r.transferStart = in.U32(off::kTransferStart);
  r.Filename = in.Str(off::kFilename, UserRecord::kFilenameWidth);
  r.expectedChecksum = in.I32(off::kExpectedChecksum);
  r.filepos = in.I32(off::kFilepos);
  r.Filesize = in.I32(off::kFilesize);
  r.filetype = in.U8(off::kFiletype);
  r.fileactive = in.U8(off::kFileactive);
  r.ctext = in.Str(off::kCtext, UserRecord::kCtextWidth);
  *record = std::move(r);
  return true;
}

}  // namespace qx
