// The layout dialog (Alt-K): every screen colour and toolkit colour in a
// list whose entries the operator steps with A, Z (the whole attribute) and
// S, X (the background), applied to the screen on Enter; layouts loaded and
// saved under other names through the file dialogs, which only accept .SCR
// files in the program directory while this dialog is open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {
class MessageCatalog;
}

namespace qx::screen {

class ScreenLayouts;

// Region id of the station's own dialogs: in front of the windows, behind
// the file picker, question boxes and help.
constexpr std::uint8_t kStationDialogRegion = 35;

// Colour items of the list: 33 screen colours, then 20 toolkit colours.
constexpr int kColourItems = 53;

// Exit codes of the layout dialog.
enum LayoutDialogExit : int {
  kLayoutClose = 9,
  kLayoutApply = 10,  // the Apply button and Enter in the list
  kLayoutHelp = 11,
  kLayoutLoad = 12,
  kLayoutSave = 13,
  kLayoutColourKey = 18,
  kLayoutMoved = 19,  // the highlight moved: the sample follows it
};

// The colour actions of the keys A, Z, S and X (either case), 1..4; 0 for
// any other key.
int ColourAction(int key);
// Applies a colour action to an attribute; false when it is at its limit.
bool StepColour(int action, std::uint8_t& attr);
// "label=ff bb": the item text up to its first "=", the foreground and the
// background right-justified in two characters.
std::string ColourItemText(std::string_view item, std::uint8_t attr);

// Runs the dialog until it is closed.
void LayoutDialog(ScreenLayouts& layouts, MessageCatalog& catalog);
void LayoutDialog(ScreenLayouts& layouts);

}  // namespace qx::screen
