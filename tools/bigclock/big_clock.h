// The time of day in big digits drawn with box-drawing characters.
#pragma once

#include <string>

namespace qx::bigclock {

// The seven output lines (an empty one, then six glyph rows), each ended by
// CR LF, as code page 437 bytes.
std::string BigClockText(int hour, int minute, int second);

}  // namespace qx::bigclock
