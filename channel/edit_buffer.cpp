#include "channel/edit_buffer.h"

#include <string>

#include "channel/channel_record.h"
#include "channel/input_line.h"
#include "channel/operator_services.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "platform/dos.h"
#include "platform/text_file.h"
#include "toolkit/key_codes.h"

namespace qx::channel {

void SendEditBuffer(ChannelRecord& channel) {
  if (const DisplayBuffer* buffer = TheOperatorServices().EditBuffer()) {
    for (std::size_t n = 0; n < buffer->LineCount(); ++n) channel.Send(buffer->LineText(n) + "\r");
  }
  channel.Flush();
}

void RunEditBuffer(ChannelRecord& channel) {
  const DisplayBuffer* buffer = TheOperatorServices().EditBuffer();
  platform::TextWriter file;
  bool written = file.Create(kEditBufferScript) == 0;
  if (written && buffer != nullptr) {
    for (std::size_t n = 0; n < buffer->LineCount() && written; ++n) written = file.WriteLine(buffer->LineText(n)) == 0;
  }
  if (file.IsOpen() && file.Close() != 0) written = false;
  if (!written) {
    dos::DeleteFile(kEditBufferScript);  // a half-written script never runs later
    Ask(text::kQstCannotWriteScript, kEditBufferScript);
    return;
  }
  TheOperatorServices().RunScript(channel, kEditBufferScript);
  dos::DeleteFile(kEditBufferScript);
}

void TypePasteText(ChannelRecord& channel, bool enter) {
  if (channel.inputLine == nullptr) return;
  // A copy: typing may run code that sets the paste text again.
  const std::string text = PasteText();
  for (char c : text) channel.inputLine->InputKey(static_cast<unsigned char>(c));
  if (enter) channel.inputLine->InputKey(tk::key::kEnter);
}

}  // namespace qx::channel
