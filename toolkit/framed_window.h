// A window with a single or double frame and a title. It is a region: it
// registers when opened, draws at its region id, and when it closes it
// unregisters and the whole screen is drawn again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/key_event.h"
#include "toolkit/region_registry.h"

namespace qx::tk {

class Toolkit;

enum class FrameStyle { kNone = 0, kSingle = 1, kDouble = 2 };

class FramedWindow : public Drawable {
 public:
  FramedWindow(Toolkit& tk, std::uint8_t regionId, Rect rect, FrameStyle style = FrameStyle::kSingle,
               std::string title = {});
  // Closes the window when it is still open (and so redraws the screen).
  ~FramedWindow() override;
  FramedWindow(const FramedWindow&) = delete;
  FramedWindow& operator=(const FramedWindow&) = delete;

  // Registers the region, rebuilds the owner map and draws the window.
  void Open();
  // Unregisters without drawing anything (the caller redraws).
  void Hide();
  // Unregisters and redraws the whole screen.
  void Close();
  bool IsOpen() const;

  Region& Key() { return key_; }
  const Region& Key() const { return key_; }
  const Rect& Bounds() const { return key_.rect; }
  // The cells inside the frame.
  Rect Inner() const;
  void Move(Rect r) { key_.rect = r; }
  // How the window's parts follow a new rectangle (a list view inside it);
  // without it only the frame moves.
  void SetPlacer(std::function<void(const Rect&)> placer) { placer_ = std::move(placer); }
  // Moves the window and lets its parts follow (nothing is drawn).
  void Place(const Rect& r);

  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& Title() const { return title_; }
  void SetStyle(FrameStyle s) { style_ = s; }
  FrameStyle Style() const { return style_; }
  void SetColours(std::uint8_t frame, std::uint8_t title, std::uint8_t body);
  std::uint8_t BodyColour() const { return body_; }
  // Off for windows whose parts paint every inner cell themselves.
  void SetClearBody(bool on) { clearBody_ = on; }

  // Frame, title and (when set) the cleared body.
  void Draw() override;
  void DrawFrame();

  // What a click at the event's cell means: the scroll arrows of the right
  // frame (610, 611), the inside (614), or 0 outside the window. A left
  // press on the top frame row between the corners drags the window, one
  // on the bottom-right corner resizes it (toolkit/window_drag.h): 601 or
  // 602 when it moved, else the click's meaning.
  int Mouse(const KeyEvent& e);
  // The meaning of a click alone, without a drag.
  int ClickMeaning(const KeyEvent& e) const;

  Toolkit& Tk() { return tk_; }

 private:
  Toolkit& tk_;
  Region key_;
  FrameStyle style_;
  std::string title_;
  std::uint8_t frame_, titleColour_, body_;
  bool clearBody_ = true;
  std::function<void(const Rect&)> placer_;
};

// Draws a frame on `r` at the current write level.
void DrawBox(class TextScreen& s, const Rect& r, FrameStyle style, std::uint8_t attr);

}  // namespace qx::tk
