// The display as the station sets it up at start and hands it back at
// the end. The terminal decides the row count; here the screen is cleared,
// the palette blackened for the intro and the station's font loaded.
#pragma once

#include <string>

#include "screen/font_description.h"

namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

// Clears the screen in 7 on 0, blackens the palette when `doIntro` is on,
// loads the font from `fontPath` (a DOS path; fatal when it cannot be read)
// and returns the font description.
FontDescription SetUpDisplay(tk::Toolkit& tk, bool doIntro, const std::string& fontPath);
// The adapter's own palette and font come back, the cursor is shown again.
void RestoreDisplay(tk::Toolkit& tk);

}  // namespace qx::screen
