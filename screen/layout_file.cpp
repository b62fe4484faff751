/*
 * Turns a screen layout into 123 bytes at fixed positions and back, and keeps those bytes on disk.
 * WriteLayoutFile passes the result of EncodeLayout to the safe save; ReadLayoutFile hands what it
 * read to DecodeLayout, which is also the test by which RecoverLayoutFile tells a whole copy from
 * a damaged one. Encoder and decoder share one chain of offsets, so a field moved there moves for
 * both.
 */
#include "screen/layout_file.h"

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/safe_save.h"

namespace qx::screen {
namespace {

// Byte 0 is the blank and bytes 1..40 are the description, so the colours start at 41. Each later
// offset builds on the one before: widening a field shifts those after it, and layouts already
// saved would be misread.
constexpr std::size_t kColoursAt = 41;
constexpr std::size_t kLookAt = kColoursAt + ScreenColours::kEntries;  // 74
constexpr std::size_t kCodesAt = kLookAt + tk::kLookEntries;           // 94
constexpr std::size_t kInputAt = kCodesAt + kWindowSlots;              // 98
constexpr std::size_t kStatusAt = kInputAt + 4;                        // 102
constexpr std::size_t kBarAt = kStatusAt + 1;
constexpr std::size_t kWindowsAt = kBarAt + 1;                         // 104
constexpr std::size_t kCountAt = kWindowsAt + 4 * kWindowSlots;        // 120
constexpr std::size_t kClockAt = kCountAt + 1;
// The clock takes the last two bytes, column at 121 and row at 122. A change of the total without
// kLayoutFileSize following it stops the build.
static_assert(kClockAt + 2 == kLayoutFileSize);

// Keeps the low eight bits: 81 stays 81, but 300 would be stored as 44.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }

}  // namespace

std::string EncodeLayout(const StoredLayout& l) {
  std::string b(kLayoutFileSize, '\0');
  // The length byte of the description is a blank: the file reads as text.
  b[0] = ' ';
  // Cut and padded to exactly 40, so that the replace swaps equal lengths and b keeps its 123
  // bytes.
  std::string d = cp437::Cut(l.description, kLayoutDescriptionWidth);
  d.resize(kLayoutDescriptionWidth, ' ');
  b.replace(1, kLayoutDescriptionWidth, d);
  for (std::size_t i = 0; i < l.screenColours.size(); ++i) b[kColoursAt + i] = static_cast<char>(l.screenColours[i]);
  for (std::size_t i = 0; i < l.toolkitColours.size(); ++i) b[kLookAt + i] = static_cast<char>(l.toolkitColours[i]);
  const LayoutValues& v = l.values;
  for (std::size_t i = 0; i < kWindowSlots; ++i) b[kCodesAt + i] = static_cast<char>(v.contentCodes[i]);
  const int input[4] = {v.inputX1, v.inputY1, v.inputX2, v.inputY2};
  for (std::size_t i = 0; i < 4; ++i) b[kInputAt + i] = static_cast<char>(Byte(input[i]));
  b[kStatusAt] = static_cast<char>(Byte(v.statusRow));
  b[kBarAt] = static_cast<char>(Byte(v.barRow));
  for (std::size_t w = 0; w < kWindowSlots; ++w) {
    const tk::Rect& r = v.windows[w];
    const int c[4] = {r.x1, r.y1, r.x2, r.y2};
    // Corners go out as x1, y1, x2, y2, four bytes per window: window 2 starts at 104 + 8 = 112.
    for (std::size_t i = 0; i < 4; ++i) b[kWindowsAt + 4 * w + i] = static_cast<char>(Byte(c[i]));
  }
  b[kCountAt] = static_cast<char>(Byte(v.windowCount));
  b[kClockAt] = static_cast<char>(Byte(v.clockColumn));
  b[kClockAt + 1] = static_cast<char>(Byte(v.clockRow));
  return b;
}

bool DecodeLayout(std::string_view bytes, StoredLayout* out) {
  // Every layout begins with the blank of its description: any other file
  // (a settings file chosen by mistake) would paint the screen with its text.
  if (bytes.size() < kLayoutFileSize || bytes[0] != ' ') return false;
  // char may be signed: without the cast a stored 200 could reach the int fields as -56.
  auto at = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  StoredLayout l;
  l.description = std::string(bytes.substr(1, kLayoutDescriptionWidth));
  while (!l.description.empty() && l.description.back() == ' ') l.description.pop_back();
  for (std::size_t i = 0; i < l.screenColours.size(); ++i) l.screenColours[i] = at(kColoursAt + i);
  for (std::size_t i = 0; i < l.toolkitColours.size(); ++i) l.toolkitColours[i] = at(kLookAt + i);
  LayoutValues& v = l.values;
  for (std::size_t i = 0; i < kWindowSlots; ++i) v.contentCodes[i] = at(kCodesAt + i);
  v.inputX1 = at(kInputAt);
  v.inputY1 = at(kInputAt + 1);
  v.inputX2 = at(kInputAt + 2);
  v.inputY2 = at(kInputAt + 3);
  v.statusRow = at(kStatusAt);
  v.barRow = at(kBarAt);
  for (std::size_t w = 0; w < kWindowSlots; ++w) {
    const std::size_t p = kWindowsAt + 4 * w;
    v.windows[w] = tk::Rect{at(p), at(p + 1), at(p + 2), at(p + 3)};
  }
  v.windowCount = at(kCountAt);
  v.clockColumn = at(kClockAt);
  v.clockRow = at(kClockAt + 1);
  *out = std::move(l);
  return true;
}

LayoutRead ReadLayoutFile(const std::string& dosPath, StoredLayout* out) {
  dos::File f;
  // Whatever keeps the file from opening counts as kMissing, not just an absent file.
  if (f.Open(dosPath, dos::OpenMode::kRead) != dos::kOk) return LayoutRead::kMissing;
  // Asks for 123 bytes only, so a longer file is accepted and its tail is not looked at.
  std::string bytes(kLayoutFileSize, '\0');
  std::size_t got = 0;
  if (f.Read(bytes.data(), bytes.size(), &got) != dos::kOk) return LayoutRead::kReadError;
  bytes.resize(got);
  if (got < kLayoutFileSize) return LayoutRead::kShort;
  return DecodeLayout(bytes, out) ? LayoutRead::kRead : LayoutRead::kNotLayout;
}

bool WriteLayoutFile(const std::string& dosPath, const StoredLayout& layout, bool keepBackup) {
  // The previous layout stays as the .bak; the new one takes its name in
  // one step once it is whole on disk, so a crash leaves one or the other.
  return platform::SafeSave(dosPath, EncodeLayout(layout), keepBackup ? LayoutBackupPath(dosPath) : std::string()) ==
         dos::kOk;
}

std::string RecoverLayoutFile(const std::string& dosPath) {
  // Whole means that DecodeLayout accepts the bytes, as a later load will require; the decoded
  // values are dropped.
  const auto whole = [](std::string_view bytes) {
    StoredLayout ignored;
    return DecodeLayout(bytes, &ignored);
  };
  return platform::RecoverFile(dosPath, {platform::TemporaryPath(dosPath), LayoutBackupPath(dosPath)}, whole, whole);
}

std::string LayoutFilePath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  // A bare drive gets no backslash, which would turn its current directory into the root: C: and
  // MAIN give C:MAIN.scr, while C:\DIR gives C:\DIR\MAIN.scr.
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path + std::string(name) + ".scr";
}

std::string LayoutBackupPath(const std::string& layoutPath) {
  const std::size_t slash = layoutPath.find_last_of("\\:");
  const std::size_t dot = layoutPath.find_last_of('.');
  // A dot starts the extension only when it follows the last separator: C:\A.B\MAIN becomes
  // C:\A.B\MAIN.bak, not C:\A.bak.
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? layoutPath.substr(0, dot) : layoutPath;
  return stem + ".bak";
}

}  // namespace qx::screen
