/*
 * Clearing is defined here because the header only forward-declares the buffer type.
 */
#include "screen/window_contents.h"

#include "channel/display_buffer.h"

namespace qx::screen {

void WindowContents::Clear(channel::DisplayBuffer& buffer) { buffer.ClearLines(); }

}  // namespace qx::screen
