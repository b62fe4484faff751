/*
 * Turns selection keys and stored layout codes into content codes that a station with the given
 * channels and ports can show. Both functions keep no state: the caller passes what is shown and
 * acts on the number it gets back. A key that selects nothing yields nullopt, while a layout code
 * that names nothing falls back to the slot number.
 */
#include "screen/content_codes.h"

#include <array>

#include "toolkit/key_codes.h"

namespace qx::screen {

namespace {

namespace key = tk::key;

// F1..F10 and the key after F10: channels, cycling by tens.
std::optional<int> ChannelKey(int n, int shown, int channels) {
  // With 30 channels F3 on 3 gives 13, then 23, then 33, which wraps to 3; F5 on 13 stays within
  // the tens and gives 15.
  int code = shown % 10 == n % 10 ? shown + 10 : ((shown - 1) / 10) * 10 + n;
  if (code > channels) code %= 10;
  if (code == 0) code = 10;
  if (code > channels) return std::nullopt;
  return code;
}

struct FixedKey {
  int key;
  int code;
};
constexpr std::array<FixedKey, 6> kFixedKeys{{
    {key::F(12), kHeardListCode},
    {key::AltF(1), kHistoryCode},
    {key::AltF(2), kConsoleCode},
    {key::AltF(3), kNotepadCode},
    {key::AltF(4), kTimedTextsCode},
    {key::AltF(5), kTrafficLogCode},
}};

}  // namespace

std::optional<int> SelectedContent(int k, int shown, int channels, int ports) {
  if (k >= key::F(1) && k <= key::F(10) + 1) return ChannelKey(k - key::F(1) + 1, shown, channels);
  if (k >= key::ShiftF(1) && k <= key::ShiftF(10)) return kFirstSpyCode + (k - key::ShiftF(1));
  if (k == key::F(11)) {
    if (ports < 1) return std::nullopt;
    // With 2 ports 101 moves on to 102, and 102 returns to 101.
    if (IsPortCode(shown) && shown - kFirstPortCode + 1 < ports) return shown + 1;
    return kFirstPortCode;
  }
  for (const FixedKey& f : kFixedKeys)
    if (f.key == k) return f.code;
  return std::nullopt;
}

int LayoutContent(int code, int slot, int channels, int ports) {
  if (IsChannelCode(code) && code > channels) code = kFirstChannelCode;
  if (IsPortCode(code) && code > kFirstPortCode - 1 + ports) code = kFirstPortCode;
  // Without channels or ports the replacement 1 or 101 fails this test too, so the slot number is
  // returned.
  const bool known = (IsChannelCode(code) && code <= channels) || IsSpyCode(code) ||
                     (IsPortCode(code) && code < kFirstPortCode + ports) || code == kHeardListCode ||
                     code == kHistoryCode || code == kTimedTextsCode || code == kTrafficLogCode ||
                     code == kConsoleCode || code == kNotepadCode;
  return known ? code : slot;
}

}  // namespace qx::screen
