// The numbers of the buffers a window can show, and what the selection
// keys of the focused window and a layout's start codes turn into.
#pragma once

#include <cstdint>
#include <optional>

namespace qx::screen {

enum ContentCodes : int {
  kFirstChannelCode = 1,
  kLastChannelCode = 30,
  kFirstSpyCode = 51,
  kLastSpyCode = 60,
  kFirstPortCode = 101,
  kLastPortCode = 104,
  kHeardListCode = 201,
  kHistoryCode = 202,
  kTimedTextsCode = 203,
  kTrafficLogCode = 205,
  kConsoleCode = 211,
  kNotepadCode = 250,
  kNoContentCode = 255,
};

inline bool IsChannelCode(int c) { return c >= kFirstChannelCode && c <= kLastChannelCode; }
inline bool IsSpyCode(int c) { return c >= kFirstSpyCode && c <= kLastSpyCode; }
inline bool IsPortCode(int c) { return c >= kFirstPortCode && c <= kLastPortCode; }
// Lines of these contents are shown as stored, without a colour selector.
inline bool HasColourSelector(int c) { return c != kTimedTextsCode && c != kNotepadCode; }

// The code a content selection key (F1..F12, Shift-F1..F10, Alt-F1..F5)
// picks while `shown` is shown; nothing when the key selects nothing here
// (an F-key for a missing channel) or is not a selection key.
std::optional<int> SelectedContent(int key, int shown, int channels, int ports);

// A layout's start code for window `slot` (1..4) as the station has it: a
// missing channel becomes channel 1, a missing port port 1, and a code
// that names nothing shows channel `slot`.
int LayoutContent(int code, int slot, int channels, int ports);

}  // namespace qx::screen
