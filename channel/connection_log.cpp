// The connection log: "CALL.$nn" while the connection lasts, appended to
// "CALL.TXT" when it ends.
#include <cctype>

#include "channel/channel_record.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

// The TNC reports the call: only letters and digits may name a file, so no
// call from the air can reach outside the log directory.
bool CanNameFile(std::string_view base) {
  if (base.empty() || base.size() > 8) return false;
  for (char c : base) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string LogArguments(const ChannelRecord& c) {
  const platform::DateTime t = platform::TheClock().LocalNow();
  auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(c.ContentCode) + "|" + c.user.name + "|" + c.remoteCall + "|" + two(t.hour) + "|" +
         two(t.minute) + "|" + two(t.day) + "|" + two(t.month) + "|" + std::to_string(t.year);
}

// The prefix of a logged line by its kind; any other kind logs as status.
text::FixedText LogPrefix(std::uint8_t kind) {
  switch (kind) {
    case kReceived: return text::kFixedLogReceived;
    case kSent: return text::kFixedLogSent;
    default: return text::kFixedLogStatus;
  }
}

}  // namespace

std::string ChannelRecord::LogFileName(std::string_view extension) const {
  const std::string base = UserBaseCall(remoteCall);
  if (myCall.empty() || !CanNameFile(base)) return "";
  return LogDirectory() + "\\" + base + "." + std::string(extension);
}

void ChannelRecord::OpenLog() {
  if (logOpen) CloseLog();
  const std::string path = LogFileName("$" + std::string(ContentCode < 10 ? "0" : "") + std::to_string(ContentCode % 100));
  logOpen = !path.empty() && logFile.Append(path) == 0;
  if (!logOpen) return;
  logFile.WriteLine("");
  logFile.WriteOneLine(Fill(MessageText(text::kMsgLogStart), LogArguments(*this)));
  logFile.WriteLine("");
}

void ChannelRecord::LogLine(std::string_view text, std::uint8_t kind) {
  if (!logOpen) return;
  logFile.WriteOneLine(TheCatalog().FixedText(LogPrefix(kind)) + std::string(text));
}

void ChannelRecord::CloseLog() {
  if (!logOpen) return;
  logOpen = false;
  logFile.WriteLine("");
  logFile.WriteOneLine(Fill(MessageText(text::kMsgLogEnd), LogArguments(*this)));
  logFile.WriteLine("");
  if (logFile.Close() != 0) return;  // the "$" file stays where it is
  const std::string dollar = LogFileName("$" + std::string(ContentCode < 10 ? "0" : "") + std::to_string(ContentCode % 100));
  const std::string text = LogFileName("TXT");
  if (dollar.empty() || text.empty()) return;
  dos::File in;
  if (in.Open(dollar) != 0) return;
  dos::File out;
  int rc = out.Open(text, dos::OpenMode::kReadWrite);
  if (rc != 0) rc = out.Create(text);
  if (rc == 0) rc = out.Seek(out.Size());
  char chunk[4096];
  std::size_t got = 0;
  while (rc == 0 && in.Read(chunk, sizeof chunk, &got) == 0 && got > 0) rc = out.Write(chunk, got);
  in.Close();
  out.Close();
  // Only a complete copy lets the connection's own file go.
  if (rc == 0) dos::DeleteFile(dollar);
}

void ChannelRecord::ReopenLog() {
  const std::string path = LogFileName("$" + std::string(ContentCode < 10 ? "0" : "") + std::to_string(ContentCode % 100));
  logOpen = !path.empty() && dos::FileExists(path) && logFile.Append(path) == 0;
}

}  // namespace qx::channel
