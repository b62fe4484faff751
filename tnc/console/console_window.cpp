/*
 * Builds the console's title and hands it to the shared channel frame drawing, so the frame itself
 * is drawn as a channel's.
 */
#include "tnc/console/console_window.h"

#include "channel/frame_drawing.h"
#include "channel/operator_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "tnc/console/console_channel.h"

namespace qx::tnc {

std::string ConsoleTitle(const ConsoleChannel& c, bool focused) {
  // The hint replaces the whole title, link included, but only in the focused window; elsewhere
  // the normal title stays.
  if (focused && !channel::HintText().empty()) return channel::HintText();
  MessageCatalog& catalog = TheCatalog();
  std::string title = Fill(catalog.FormatText(text::kFmtConsoleTitle),
                           c.myCall + "|" + c.remoteCall + "|" + c.user.name + "|" + c.user.place);
  if (c.link != channel::kNoLink) title += Fill(catalog.FormatText(text::kFmtChannelLink), std::to_string(c.link));
  return title;
}

void DrawConsoleFrame(ConsoleChannel& c, tk::FramedWindow& window, bool focused) {
  channel::DrawFrame(c, window, focused, ConsoleTitle(c, focused));
}

}  // namespace qx::tnc
