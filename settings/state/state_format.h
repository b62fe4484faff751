// The byte format of STATUS.QX, the file that carries the station's working
// state across a restart: every channel's connection, every text buffer and
// input line, the notepad, the spy slots, the port buffers and the console.
// The file is built and read whole in memory: a file is either read
// completely, every length inside its bounds and no byte left over, or
// refused, so that a short or damaged file never puts half a state into the
// station. docs/state-files.md gives the layout byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::state {

// The words a save or a load shows while it walks the file.
using ProgressWord = std::function<void(std::string_view)>;

using LineList = std::vector<std::string>;  // each at most 255 bytes

constexpr std::size_t kUserBytes = 183;  // the user record, stored raw

// Widths of the string fields (each stored as a length byte and this many
// bytes).
namespace width {
constexpr std::size_t kDirectory = 40;
constexpr std::size_t kLead = 15;
constexpr std::size_t kScript = 40;
constexpr std::size_t kRemoteCall = 80;
constexpr std::size_t kLevelCap = 1;
constexpr std::size_t kNotepadFile = 255;
constexpr std::size_t kSpyCall = 9;
}  // namespace width

// Bytes of the fixed blocks.
constexpr std::size_t kChannelBlockBytes = 414;
constexpr std::size_t kConsoleBlockBytes = 412;  // without logOpen, lastCount
constexpr std::size_t kPositionBytes = 4;
constexpr std::size_t kNotepadBytes = 270;
constexpr std::size_t kSpySlotBytes = 26;
constexpr std::size_t kPortBlockBytes = 258;
constexpr std::size_t kPortFileVariable = 256;  // written as zeros, not read
constexpr int kSpySlots = 10;

// The connection fields of a channel (and, without logOpen and lastCount,
// of the console).
struct ChannelBlock {
  bool logOpen = false;
  bool compress = false;
  std::string fileDir;
  std::string commandLead;
  std::string textDir;
  std::string resumeScript;
  std::uint8_t scriptWait = 0;
  std::uint8_t scriptLine = 0;
  std::uint8_t link = 0;
  std::string remoteCall;
  bool receiveHold = false;
  std::uint8_t direction = 0;
  std::array<std::uint8_t, kUserBytes> user{};
  std::string levelCap;  // empty: no cap
  std::uint8_t loginState = 0;
  std::uint8_t lastCount = 0;
  bool operator==(const ChannelBlock&) const = default;
};

// An input line's place: its current line counted back from the last one,
// and the cursor column.
struct Position {
  std::uint16_t fromLast = 0;
  std::uint16_t column = 1;
  bool operator==(const Position&) const = default;
};

struct NotepadBlock {
  std::uint32_t top = 1;     // first line shown
  std::uint32_t height = 10;  // lines of the window it was shown in
  std::uint16_t line = 1;
  std::uint16_t column = 1;
  std::string fileName;
  bool modified = false;
  bool incomplete = false;
  bool operator==(const NotepadBlock&) const = default;
};

struct SpyBlock {
  bool active = false;
  std::uint8_t spyPort = 0;
  std::string callA;
  std::string callB;
  std::uint8_t frameDirection = 0;
  std::uint8_t sequence = 0;
  bool autoClose = false;
  bool toFile = false;
  bool operator==(const SpyBlock&) const = default;
};

struct PortBlock {
  bool logOnConnect = false;
  bool captureOpen = false;
  bool operator==(const PortBlock&) const = default;
};

// One channel, one port buffer: everything STATUS.QX keeps of it.
struct ChannelState {
  ChannelBlock block;
  Position position;
  LineList lines;
  LineList input;
  bool operator==(const ChannelState&) const = default;
};
struct PortState {
  PortBlock block;
  LineList lines;
  LineList input;
  Position position;
  bool operator==(const PortState&) const = default;
};
struct SpyState {
  SpyBlock block;
  LineList lines;
  bool operator==(const SpyState&) const = default;
};

struct StatusImage {
  std::vector<ChannelState> channels;  // at most 255
  NotepadBlock notepad;
  std::array<SpyState, kSpySlots> spy;
  std::uint8_t trafficSource = 0;
  std::vector<PortState> ports;  // at most 255
  LineList history;
  LineList heard;
  LineList notepadLines;
  LineList traffic;
  LineList consoleLines;
  ChannelBlock console;  // logOpen and lastCount are not stored
  bool operator==(const StatusImage&) const = default;
};

// The bytes of the file. Strings and lines longer than their room are cut;
// channels or ports beyond 255 are left out. `word` (may be empty) gets the
// progress words in the order the parts are written.
std::string EncodeStatus(const StatusImage& image, const ProgressWord& word = {});

enum class StatusRead {
  kRead,
  kShort,    // the bytes end inside a part
  kDamaged,  // a length beyond its field, or bytes after the last part
};
// Reads a whole file into `image`; on any other result `image` is left
// as it was.
StatusRead DecodeStatus(std::string_view bytes, StatusImage* image, const ProgressWord& word = {});

// The line list form alone (SCRIPT.QX is read elsewhere).
void EncodeLineList(const LineList& lines, std::string* out);

}  // namespace qx::state
