// The text variables: any text expands to at most 255 characters, a text
// without markers is itself, and a text expanded for another pass gives,
// expanded once more, what the text gives at once (its start, when the
// first result was cut). The input up to its first line feed (when it has
// one) becomes the caller's name, variable 0 and the command arguments, so
// that values with markers in them are tried too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "channel/channel_record.h"
#include "channel/variables/text_variables.h"
#include "platform/clock.h"

namespace {

using qx::channel::Expand;
using qx::channel::ExpandFor;
using qx::channel::kExpandMax;

bool IsMarker(char c) { return c == '%' || c == '#' || c == '$' || c == '@'; }

struct Station {
  Station() {
    qx::platform::DateTime t;
    t.year = 2024;
    t.month = 5;
    t.day = 6;
    t.hour = 12;
    t.minute = 34;
    t.second = 56;
    clock.Set(t);
    qx::platform::SetClock(&clock);
    channel.ContentCode = 1;
    channel.remoteCall = "DL2BBB-7 via DB0AAA DB0BBB";
    channel.myCall = "DL1ABC";
    channel.expect = "1";
    channel.fileDir = "PUB";
    channel.user.connectTime = clock.Now();
    channel.user.lasttime = 0x58A64A45;
    channel.user.totaltime = 90061;
    variables = {"zero", "50", "100", "%%", "@@1#-", "x%VD", "#N", "", "$", "-5"};
  }
  qx::platform::FakeClock clock;
  qx::channel::ChannelRecord channel;
  qx::channel::ScriptVariables variables;
  std::string arguments = "one two %N";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Station station;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t feed = text.find('\n');
  const std::string_view value = feed == std::string_view::npos ? std::string_view("Bob") : text.substr(0, feed);
  if (feed != std::string_view::npos) text.remove_prefix(feed + 1);
  station.channel.user.name = std::string(value.substr(0, 255));
  station.variables[0] = std::string(value.substr(0, 80));
  station.arguments = std::string(value.substr(0, 255));
  const qx::channel::VariableContext context{&station.channel, &station.variables, &station.arguments};

  const std::string use = Expand(text, context);
  const std::string another = Expand(text, context, ExpandFor::kAnotherPass);
  if (use.size() > kExpandMax || another.size() > kExpandMax) std::abort();

  // No marker: the text itself, cut.
  if (text.find_first_of("%#$@") == std::string_view::npos) {
    if (use != text.substr(0, kExpandMax) || another != use) std::abort();
  }

  // For another pass every marker is escaped (the last character may be
  // half of a pair the cut has split).
  for (std::size_t i = 0; i < another.size(); ++i) {
    if (!IsMarker(another[i])) continue;
    if (i + 1 < another.size() && another[i + 1] != '.') std::abort();
    ++i;
  }

  const std::string twice = Expand(another, context);
  if (another.size() < kExpandMax) {
    if (twice != use) std::abort();
  } else if (use.compare(0, twice.size(), twice) != 0) {
    std::abort();
  }
  // Expanding the plain result once more never grows past the cap either.
  if (Expand(use, context).size() > kExpandMax) std::abort();
  return 0;
}
