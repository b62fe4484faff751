// One display with everything drawn on it: the cell buffer and owner map,
// the regions, the palette and glyph memory, the look, and the key input.
// Components draw through it; the backend shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/backend.h"
#include "toolkit/glyph_memory.h"
#include "toolkit/key_input.h"
#include "toolkit/look.h"
#include "toolkit/palette.h"
#include "toolkit/region_registry.h"
#include "toolkit/text_screen.h"

namespace qx::platform {
class Poller;
}

namespace qx::tk {

class Toolkit {
 public:
  // Uses the station's poller unless another is given.
  explicit Toolkit(Backend& backend);
  Toolkit(Backend& backend, platform::Poller& poller);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  TextScreen& Screen() { return screen_; }
  RegionRegistry& Regions() { return regions_; }
  KeyInput& Input() { return input_; }
  Palette& Dac() { return palette_; }
  GlyphMemory& Glyphs() { return glyphs_; }
  Look& Colours() { return look_; }
  std::uint8_t Colour(LookEntry e) const { return look_[e]; }
  Backend& Display() { return backend_; }
  // Tells toolkits apart even when one is built where another was.
  std::uint64_t Serial() const { return serial_; }

  // The screen's owner of the fixed elements replaces these: the owner map
  // builder (default: every cell free, then the regions) and the full
  // redraw (default: blank background, then every region's parts).
  void SetOwnerMapBuilder(std::function<void()> f) { buildOwnerMap_ = std::move(f); }
  void SetRedrawAll(std::function<void()> f) { redrawAll_ = std::move(f); }
  void BuildOwnerMap();
  void RedrawAll();
  // The defaults, for replacements that extend them.
  void MarkRegions();
  void DrawRegions() { regions_.DrawAll(); }

  // Register and unregister rebuild the owner map.
  void Register(Region* r);
  void Unregister(Region* r);

  // Shows what changed on the terminal.
  void Flush();
  void Beep() { backend_.Beep(); }

  // The text a message with a number stands for; the messages layer sets it.
  void SetMessageLookup(std::function<std::string(int)> f) { messageLookup_ = std::move(f); }
  std::string MessageText(int n) const { return messageLookup_ ? messageLookup_(n) : std::string(); }

 private:
  void Resized(int rows);

  Backend& backend_;
  std::uint64_t serial_;
  TextScreen screen_;
  RegionRegistry regions_;
  Palette palette_;
  GlyphMemory glyphs_;
  Look look_ = kDefaultLook;
  KeyInput input_;
  std::function<void()> buildOwnerMap_;
  std::function<void()> redrawAll_;
  std::function<std::string(int)> messageLookup_;
};

// The station's toolkit (the last one constructed and not yet destroyed).
Toolkit& TheToolkit();
bool HasToolkit();

}  // namespace qx::tk
