#include "channel/external/program_output.h"

#include <algorithm>

#include "channel/channel_record.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/text_file.h"

namespace qx::channel {
namespace {

constexpr std::size_t kLineLength = 255;
// A file without line ends (a binary a program wrote) is cut into lines
// here rather than read whole.
constexpr std::size_t kScanLimit = 4096;

}  // namespace

bool SendOutput(ChannelRecord& channel, const std::string& path, std::size_t cap) {
  platform::TextReader in;
  if (in.Open(path) != 0) {
    channel.Send(MessageText(text::kMsgNoProgramOutput) + "\r");
    channel.Flush();
    return false;
  }
  std::size_t sent = 0;
  std::string line;
  while (in.ReadLine(&line, kLineLength, kScanLimit)) {
    // A tab takes up to eight columns on the air.
    const std::size_t size = line.size() + 7 * static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
    if (sent + size > cap) {
      channel.Send(Fill(MessageText(text::kMsgProgramOutputCut), std::to_string(cap / 1024)) + "\r");
      break;
    }
    sent += size;
    channel.SendExpanded(line + "\r");
  }
  in.Close();
  channel.Flush();
  return true;
}

}  // namespace qx::channel
