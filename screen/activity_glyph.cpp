/*
 * Keeps the activity state and draws its glyph in the row below the clock's glyph block, under the
 * block's last column.
 */
#include "screen/activity_glyph.h"

#include "screen/layout_values.h"
#include "toolkit/role_glyphs.h"
#include "toolkit/text_screen.h"

namespace qx::screen {

void ActivityGlyph::SetPosition(int clockColumn, int clockRow) {
  x_ = clockColumn + kClockWidth - 1;
  y_ = clockRow + kClockHeight;
}

void ActivityGlyph::Set(tk::TextScreen& s, Activity state, std::uint8_t attr) {
  if (state == state_) return;
  state_ = state;
  Draw(s, attr);
}

void ActivityGlyph::Draw(tk::TextScreen& s, std::uint8_t attr) const {
  // Indexed by the value of Activity, so the order here must follow the enum.
  static constexpr std::uint8_t kGlyphs[] = {' ', tk::kActivityBusy, tk::kActivityKey};
  tk::WriteLevelScope level(s, 50);
  s.Put(x_, y_, {kGlyphs[static_cast<int>(state_)], attr});
}

}  // namespace qx::screen
