// A box of text lines with a row of buttons. Each button has a label ("~"
// marks its hot letter), a hot key and an exit code; Run returns the code
// of the button chosen, or 0 for Esc. A button without an exit code (0) is
// shown but cannot be chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/framed_window.h"
#include "toolkit/region_registry.h"

namespace qx::tk {

class Toolkit;

class MessageBox : public Drawable {
 public:
  static constexpr std::uint8_t kRegionId = 15;

  explicit MessageBox(Toolkit& tk, std::uint8_t regionId = kRegionId);
  ~MessageBox() override;

  void SetTitle(std::string title) { title_ = std::move(title); }
  void AddLine(std::string line) { lines_.push_back(std::move(line)); }
  void AddButton(std::string label, int hotKey, int exitCode);
  // Frame, title, body, hot letters.
  void SetColours(std::uint8_t frame, std::uint8_t title, std::uint8_t body, std::uint8_t hot);

  // Opens the box centred on the screen, runs the key wait, closes the box.
  int Run();

  void Draw() override;
  // Where the box goes (known once Run has laid it out).
  Rect Bounds() const { return bounds_; }

 private:
  struct Button {
    std::string label;
    int hotKey;
    int exitCode;
    int x = 0;  // screen column once laid out
  };
  void Layout();
  // The exit code the key picks, -1 when it picks none.
  int Choose(const KeyEvent& e);

  Toolkit& tk_;
  std::uint8_t regionId_;
  std::string title_;
  std::vector<std::string> lines_;
  std::vector<Button> buttons_;
  std::unique_ptr<FramedWindow> window_;
  Rect bounds_;
  int focus_ = 0;
  int buttonRow_ = 0;
  std::uint8_t frame_, titleColour_, body_, hot_;
};

}  // namespace qx::tk
