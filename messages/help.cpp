// Help texts: a text block of the language file in a window sized to its
// text, with links to other blocks on its bottom row.
#include <algorithm>
#include <string>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "screen/screen_colours.h"
#include "toolkit/help_viewer.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

namespace key = tk::key;

// ScreenColours entries of the help window: frame and title, text, links.
constexpr int kHelpFrameColour = 31, kHelpTextColour = 32, kHelpLinkColour = 33;

// A key's name as the link row shows it.
std::string KeyText(int code) {
  for (int n = 1; n <= 12; ++n) {
    if (code == key::F(n)) return "F" + std::to_string(n);
    if (code == key::ShiftF(n)) return "Shift-F" + std::to_string(n);
    if (code == key::CtrlF(n)) return "Ctrl-F" + std::to_string(n);
    if (code == key::AltF(n)) return "Alt-F" + std::to_string(n);
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (code == key::Alt(c)) return std::string("Alt-") + c;
  }
  for (int d = 0; d <= 9; ++d) {
    if (code == key::AltDigit(d)) return "Alt-" + std::to_string(d);
  }
  switch (code) {
    case key::kEnter: return "Enter";
    case key::kTab: return "Tab";
    case key::kBackspace: return "Backspace";
    case key::kShiftTab: return "Shift-Tab";
    case key::kSpace: return "Space";
    default: break;
  }
  if (code >= 1 && code <= 26) return std::string("Ctrl-") + static_cast<char>('A' + code - 1);
  if (code > ' ' && code < 256) return std::string(1, static_cast<char>(code));
  return "#" + std::to_string(code);
}

}  // namespace

std::string HelpLinkLabel(std::uint16_t keyCode, std::string_view title) {
  std::string label = KeyText(keyCode);
  if (!title.empty()) label += " " + std::string(title);
  // A "~" of the title would be taken for a hot-letter mark.
  std::replace(label.begin(), label.end(), '~', '-');
  return label;
}

void Help(tk::Toolkit& tk, MessageCatalog& catalog, int n) {
  while (n != 0) {
    const HelpText text = catalog.ReadHelp(n);
    int longest = 0;
    for (const std::string& l : text.lines) longest = std::max(longest, static_cast<int>(l.size()));
    const tk::Rect rect = tk::HelpRect(static_cast<int>(text.lines.size()), longest, tk.Screen().Rows());

    std::vector<tk::HelpLink> links;
    for (const HelpLink& link : text.links) {
      // A link without a key cannot be followed.
      if (link.key == 0) continue;
      const std::string title = link.block != 0 ? catalog.ReadHelp(link.block).title : std::string();
      links.push_back({link.key, HelpLinkLabel(link.key, title)});
    }
    tk::HelpViewer viewer(tk, rect, text.title, text.lines, links, kHelpRegionId);
    const screen::ScreenColours& colours = screen::TheScreenColours();
    viewer.SetColours(colours[kHelpFrameColour], colours[kHelpTextColour], colours[kHelpLinkColour]);
    const int chosen = viewer.Run();
    if (chosen == 0) return;
    const auto link = std::find_if(text.links.begin(), text.links.end(),
                                   [chosen](const HelpLink& l) { return l.key == chosen; });
    n = link != text.links.end() ? link->block : 0;
  }
}

void Help(int n) { Help(tk::TheToolkit(), TheCatalog(), n); }

}  // namespace qx
