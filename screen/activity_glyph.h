// The cell right of the clock's time that shows what the station is doing:
// blank while idle, one glyph while it works, another when a key was read.
#pragma once

#include <cstdint>

namespace qx::tk {
class TextScreen;
}

namespace qx::screen {

enum class Activity : std::uint8_t { kIdle = 0, kBusy = 1, kKey = 2 };

class ActivityGlyph {
 public:
  void SetPosition(int clockColumn, int clockRow);
  // Draws the glyph (level 50) only when the state changes.
  void Set(tk::TextScreen& s, Activity state, std::uint8_t attr);
  // Draws it whatever the state (after a full redraw or a move).
  void Draw(tk::TextScreen& s, std::uint8_t attr) const;
  Activity State() const { return state_; }

 private:
  Activity state_ = Activity::kIdle;
  int x_ = 80, y_ = 6;
};

}  // namespace qx::screen
