// What the channel takes from the notepad (the edit buffer) and from the
// paste text.
#pragma once

namespace qx::channel {

class ChannelRecord;

// The temporary script file the edit buffer runs from.
constexpr const char* kEditBufferScript = "C:\\$QX$.TMP";

// Every line of the edit buffer and a carriage return go out on the
// channel, then it flushes.
void SendEditBuffer(ChannelRecord& channel);
// The edit buffer's lines are written to the temporary script file and run
// on the channel; the file is deleted afterwards. Question 161 when the file
// cannot be written (nothing runs then).
void RunEditBuffer(ChannelRecord& channel);
// Types the paste text into the channel's input line, with Enter after it
// when `enter`.
void TypePasteText(ChannelRecord& channel, bool enter);

}  // namespace qx::channel
