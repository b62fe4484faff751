// The toolkit's default look: 20 attributes that layouts save and load.
#pragma once

#include <array>
#include <cstdint>

namespace qx::tk {

enum LookEntry : int {
  kWindowFrame, kWindowTitle, kWindowBody, kScrollBar,
  kListText, kListHighlight, kListMarked, kListMarkedHighlight,
  kDialogFrame, kDialogTitle, kDialogBody, kDialogHot,
  kButton, kButtonFocused, kButtonHot,
  kField, kFieldFocused,
  kGroupItem, kGroupFocused,
  kHelpLink,
  kLookEntries
};

using Look = std::array<std::uint8_t, kLookEntries>;

constexpr Look kDefaultLook = {
    0x1B, 0x1E, 0x17, 0x13,  // windows
    0x17, 0x71, 0x1E, 0x7E,  // lists
    0x7F, 0x70, 0x70, 0x74,  // dialogs and message boxes
    0x20, 0x2F, 0x2E,        // buttons
    0x1F, 0x1E,              // fields
    0x70, 0x3F,              // groups
    0x3E,                    // help links
};

}  // namespace qx::tk
