/*
 * Converts a screen layout between its fixed 123-byte record and a LayoutFile, and loads, saves
 * and checks it. Decoding and encoding use the same byte offsets, so a field moved in one must
 * move in the other. Loading reads one record and decodes it; saving sets the old file aside, then
 * writes the encoded record. Neither checks the geometry: LayoutFits does that separately, for a
 * given screen height and channel count.
 */
#include "core/layout_file.h"

#include "platform/dos.h"

namespace qx::core {
namespace {

// Through the unsigned type a stored 200 stays 200; where char is signed, a plain widening would
// give -56.
std::uint8_t Byte(std::string_view b, std::size_t at) { return static_cast<std::uint8_t>(b[at]); }

}  // namespace

std::optional<LayoutFile> DecodeLayout(std::string_view b) {
  // This one check covers every fixed offset below, the last being 122; bytes past the record are
  // ignored.
  if (b.size() < LayoutFile::kSize) return std::nullopt;
  LayoutFile l;
  std::string d(b.substr(1, LayoutFile::kDescriptionWidth));
  while (!d.empty() && d.back() == ' ') d.pop_back();
  l.description = d;
  for (int i = 0; i < LayoutFile::kScreenColours; ++i) l.screenColours[static_cast<std::size_t>(i)] = Byte(b, 41 + i);
  for (int i = 0; i < tk::kLookEntries; ++i) l.toolkitColours[static_cast<std::size_t>(i)] = Byte(b, 74 + i);
  screen::LayoutValues& v = l.values;
  for (int i = 0; i < screen::kWindowSlots; ++i) v.contentCodes[static_cast<std::size_t>(i)] = Byte(b, 94 + i);
  v.inputX1 = Byte(b, 98);
  v.inputY1 = Byte(b, 99);
  v.inputX2 = Byte(b, 100);
  v.inputY2 = Byte(b, 101);
  v.statusRow = Byte(b, 102);
  v.barRow = Byte(b, 103);
  for (int i = 0; i < screen::kWindowSlots; ++i) {
    // Four bytes a window, in the order x1, y1, x2, y2: the window at index 2 starts at 104 + 8 =
    // 112.
    const std::size_t at = 104 + 4 * static_cast<std::size_t>(i);
    v.windows[static_cast<std::size_t>(i)] = tk::Rect{Byte(b, at), Byte(b, at + 1), Byte(b, at + 2), Byte(b, at + 3)};
  }
  v.windowCount = Byte(b, 120);
  v.clockColumn = Byte(b, 121);
  v.clockRow = Byte(b, 122);
  return l;
}

std::string EncodeLayout(const LayoutFile& l) {
  std::string b(LayoutFile::kSize, '\0');
  // Only the low eight bits are kept, so 300 would be stored as 44.
  auto put = [&b](std::size_t at, int value) { b[at] = static_cast<char>(static_cast<std::uint8_t>(value)); };
  b[0] = ' ';
  std::string d = l.description.substr(0, LayoutFile::kDescriptionWidth);
  // Exactly 40 characters, cut or padded, keep the replace from shifting the fields behind it.
  d.resize(LayoutFile::kDescriptionWidth, ' ');
  b.replace(1, LayoutFile::kDescriptionWidth, d);
  for (int i = 0; i < LayoutFile::kScreenColours; ++i) put(41 + static_cast<std::size_t>(i), l.screenColours[static_cast<std::size_t>(i)]);
  for (int i = 0; i < tk::kLookEntries; ++i) put(74 + static_cast<std::size_t>(i), l.toolkitColours[static_cast<std::size_t>(i)]);
  const screen::LayoutValues& v = l.values;
  for (int i = 0; i < screen::kWindowSlots; ++i) put(94 + static_cast<std::size_t>(i), v.contentCodes[static_cast<std::size_t>(i)]);
  put(98, v.inputX1);
  put(99, v.inputY1);
  put(100, v.inputX2);
  put(101, v.inputY2);
  put(102, v.statusRow);
  put(103, v.barRow);
  for (int i = 0; i < screen::kWindowSlots; ++i) {
    const std::size_t at = 104 + 4 * static_cast<std::size_t>(i);
    const tk::Rect& r = v.windows[static_cast<std::size_t>(i)];
    put(at, r.x1);
    put(at + 1, r.y1);
    put(at + 2, r.x2);
    put(at + 3, r.y2);
  }
  put(120, v.windowCount);
  put(121, v.clockColumn);
  put(122, v.clockRow);
  return b;
}

std::string LayoutPath(std::string_view directory, std::string_view name, std::string_view extension) {
  return std::string(directory) + "\\" + std::string(name) + "." + std::string(extension);
}

int LoadLayout(const std::string& dosPath, LayoutFile* layout) {
  dos::File file;
  if (const int error = file.Open(dosPath); error != 0) return error;
  std::string bytes(LayoutFile::kSize, '\0');
  std::size_t got = 0;
  if (const int error = file.Read(bytes.data(), bytes.size(), &got); error != 0) return error;
  // Cut to what was really read, so that a short file fails the size check instead of decoding as
  // zeros.
  bytes.resize(got);
  std::optional<LayoutFile> decoded = DecodeLayout(bytes);
  if (!decoded) return dos::kReadFault;
  *layout = std::move(*decoded);
  return 0;
}

bool SaveLayout(const std::string& directory, const std::string& name, const LayoutFile& layout) {
  const std::string path = LayoutPath(directory, name);
  const std::string backup = LayoutPath(directory, name, "bak");
  // The old backup goes first to free its name for the rename. Both results are ignored, as a
  // first save has neither file.
  dos::DeleteFile(backup);
  dos::RenameFile(path, backup);
  dos::File file;
  if (file.Create(path) != 0) return false;
  const std::string bytes = EncodeLayout(layout);
  const bool written = file.Write(bytes.data(), bytes.size()) == 0;
  file.Close();
  return written;
}

bool LayoutFits(const screen::LayoutValues& v, int rows, int channels) {
  if (v.windowCount < 1 || v.windowCount > screen::kWindowSlots) return false;
  // Slots past windowCount are not looked at; the check above keeps the index inside the array.
  for (int i = 0; i < v.windowCount; ++i) {
    const tk::Rect& r = v.windows[static_cast<std::size_t>(i)];
    // A difference of at least 2 means three columns and three rows: x1 = 1 with x2 = 3 passes,
    // with x2 = 2 it fails.
    if (r.x1 < 1 || r.y1 < 1 || r.x2 > 80 || r.y2 > rows || r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) return false;
  }
  return screen::InputAreaFits(v, rows) && screen::StatusRowFits(v.statusRow, rows) &&
         screen::BarRowFits(v.barRow, rows, channels) && screen::ClockFits(v.clockColumn, v.clockRow, rows);
}

}  // namespace qx::core
