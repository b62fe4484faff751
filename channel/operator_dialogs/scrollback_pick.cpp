// Ctrl-S: words and lines of the scrollback typed into the input line.
#include <string>

#include "channel/channel_record.h"
#include "channel/input_line.h"
#include "channel/operator_dialogs/line_picker.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "channel/operator_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::channel {
namespace {

namespace key = tk::key;

constexpr int kHighestTyped = 254;

void Type(ChannelRecord& channel, std::string_view text) {
  for (char c : text) channel.inputLine->InputKey(static_cast<unsigned char>(c));
}

// The text from the marker's column up to and including its first blank.
std::string WordAt(const std::string& line, int column) {
  const std::size_t from = static_cast<std::size_t>(column - 1);
  if (from >= line.size()) return " ";
  const std::size_t blank = line.find(' ', from);
  if (blank == std::string::npos) return line.substr(from) + " ";
  return line.substr(from, blank - from + 1);
}

int Lines(const ChannelRecord& channel) { return static_cast<int>(channel.LineCount()); }

void Pick(ChannelRecord& channel, LineView& view) {
  tk::KeyInput& input = tk::TheToolkit().Input();
  Marker m{view.LastShownLine(), 1};
  m.Clamp(Lines(channel));
  for (;;) {
    view.ShowMarker(m.line, m.column);
    const tk::KeyEvent e = input.Read();
    const int code = e.code;
    if (code == key::kEsc) return;
    // What is typed may send a line, which the scrollback shows: the
    // marker stays as far from its end as it was.
    const int fromEnd = Lines(channel) - m.line;
    if (code == key::kCtrlEnter) {
      const std::string text = ScrollbackText(channel, m.line);
      channel.inputLine->InputKey(key::kDown);
      Type(channel, text.substr(std::min(text.size(), static_cast<std::size_t>(m.column - 1))));
      m.line = Lines(channel) - fromEnd;
      if (m.line < Lines(channel)) ++m.line;
    } else if (code == key::kEnter) {
      Type(channel, WordAt(ScrollbackText(channel, m.line), m.column));
      m.line = Lines(channel) - fromEnd;
    } else if (code == key::kDown && m.line >= Lines(channel)) {
      // What waits in the TNC comes in now, once.
      channel.SetReceiveHold(false);
      channel.Poll();
      channel.SetReceiveHold(true);
      m.line = Lines(channel);
    } else if (m.Move(code, Lines(channel), view.Height())) {
      continue;
    } else if (code >= 1 && code <= kHighestTyped) {
      channel.inputLine->InputKey(code);
    } else {
      // Any other key ends the pick and then does what it does.
      input.Unread(e);
      return;
    }
    m.Clamp(Lines(channel));
  }
}

}  // namespace

void PickFromScrollback(ChannelRecord& channel, LineView& view) {
  if (channel.inputLine == nullptr) return;
  const bool hold = channel.receiveHold;
  SetHintText(MessageText(text::kMsgPickFromScrollback));
  channel.SetReceiveHold(true);
  Pick(channel, view);
  SetHintText("");
  view.EndMarker();
  channel.inputLine->DrawInputLine();
  channel.SetReceiveHold(hold);
}

}  // namespace qx::channel
