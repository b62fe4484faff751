/*
 * Draws the channel slots and the spy digits from what WindowContents reports, both at the same
 * write level. Each cell group takes its colour from the display buffer behind it: focus wins over
 * unseen text, and unseen text over the plain colour. Nothing is kept between calls, so each call
 * draws its whole area anew.
 */
#include "screen/channel_bar.h"

#include <string>

#include "channel/display_buffer.h"
#include "platform/cp437.h"
#include "screen/content_codes.h"
#include "screen/screen_colours.h"
#include "screen/window_contents.h"
#include "toolkit/text_screen.h"

namespace qx::screen {

namespace {

constexpr std::uint8_t kLevel = 60;
constexpr char kFillChar = '\xFA';
constexpr char kSeparator = '\xB3';
constexpr int kSlotWidth = 8;

std::string Padded(const std::string& text, std::size_t width) {
  std::string t = cp437::Cut(text, width);
  t.resize(width, kFillChar);
  return t;
}

// A channel without a buffer gets the plain colour. Hold is applied last, so a held channel keeps
// the background of its focus or unseen state: 0x1F becomes 0x10.
std::uint8_t SlotColour(const channel::DisplayBuffer* b, bool hold, const ScreenColours& c) {
  std::uint8_t attr = b != nullptr && b->newText ? c[3] : c[2];
  if (b != nullptr && b->focused) attr = c[1];
  if (hold) attr &= 0xF0;  // background only: black text
  return attr;
}

}  // namespace

void DrawChannelBar(tk::TextScreen& s, int barRow, const ScreenColours& c, WindowContents& contents, bool names) {
  tk::WriteLevelScope level(s, kLevel);
  const int channels = contents.ChannelCount();
  // Rounds up to whole rows of ten so that unused slots are blanked too: 25 channels give 30
  // slots, and none still give 10.
  const int slots = ((channels > 0 ? channels - 1 : 0) / 10 + 1) * 10;
  for (int k = 1; k <= slots; ++k) {
    const int row = barRow + (k - 1) / 10;
    // Slot 13 lands in the second row at column 17.
    const int col = ((k - 1) % 10) * kSlotWidth + 1;
    std::string text;
    std::uint8_t attr = c[2];
    if (k <= channels) {
      const ChannelFacts facts = contents.Channel(k);
      attr = SlotColour(contents.Buffer(k), facts.receiveHold, c);
      // A call longer than seven characters runs into the separator's cell;
      // what would run further is cut, the next slot covers it anyway.
      if (names && !facts.name.empty()) {
        text = Padded(facts.name, kSlotWidth);
      } else {
        text = cp437::Cut(facts.remoteCall, kSlotWidth);
        // Filling to seven cells puts the separator in the slot's eighth.
        if (text.size() < kSlotWidth - 1) text.resize(kSlotWidth - 1, kFillChar);
      }
    } else {
      text = std::string(kSlotWidth - 1, ' ');
    }
    s.Write(col, row, text, attr);
    s.Write(col + static_cast<int>(text.size()), row, std::string(1, kSeparator), attr);
  }
}

void DrawSpyDigits(tk::TextScreen& s, int statusRow, const ScreenColours& c, WindowContents& contents) {
  tk::WriteLevelScope level(s, kLevel);
  for (int n = 1; n <= 10; ++n) {
    const channel::DisplayBuffer* b = contents.Buffer(kFirstSpyCode + n - 1);
    const bool unseen = b != nullptr && b->newText;
    const int col = 48 + n;
    // A spy that is no longer active keeps its digit while its buffer holds unseen text.
    if (!contents.SpyActive(n) && !unseen) {
      s.Write(col, statusRow, " ", c[5]);
      continue;
    }
    std::uint8_t attr = unseen ? c[3] : c[2];
    if (b != nullptr && b->focused) attr = c[1];
    s.Write(col, statusRow, std::string(1, n < 10 ? static_cast<char>('0' + n) : '1'), attr);
  }
}

}  // namespace qx::screen
