// A help text in a window: the lines scroll, the links are listed on the
// bottom row. Run ends with the key of the link chosen (its key or a click
// on it), or 0 when the reader closes the help (Esc or Enter).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/cell.h"

namespace qx::tk {

class Toolkit;

struct HelpLink {
  int key = 0;
  std::string label;
};

class HelpViewer {
 public:
  static constexpr std::uint8_t kRegionId = 10;

  HelpViewer(Toolkit& tk, Rect rect, std::string title, std::vector<std::string> lines,
             std::vector<HelpLink> links, std::uint8_t regionId = kRegionId);
  // Frame and title, text, links.
  void SetColours(std::uint8_t frame, std::uint8_t text, std::uint8_t link);

  int Run();

 private:
  Toolkit& tk_;
  Rect rect_;
  std::string title_;
  std::vector<std::string> lines_;
  std::vector<HelpLink> links_;
  std::uint8_t regionId_;
  std::uint8_t frame_, text_, link_;
};

// A window as large as the text needs, centred: half-height from the line
// count (3 .. rows - 3) and half-width from the longest line (20 .. 75).
Rect HelpRect(int lines, int longest, int rows);

}  // namespace qx::tk
