/*
 * Answers a mailbox's prompts from a key file, as a small state machine kept in the channel
 * record. PrepareLogin starts it when the link is made, and LoginReply moves it on when a received
 * line contains the text in the channel's expect field. The states go from waiting for the first
 * prompt to waiting for the numbers and back to none; an empty first prompt skips the first wait.
 * The key itself is not stored in the channel but read from the file again when needed.
 */
#include "channel/links/login.h"

#include <sstream>
#include <vector>

#include "channel/channel_record.h"
#include "channel/script/script_paths.h"
#include "picker/plain_name.h"
#include "platform/cp437.h"
#include "platform/text_file.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

constexpr std::size_t kKeyCallWidth = 9;
constexpr std::size_t kKeyLineWidth = 255;
constexpr int kAskedPositions = 5;

enum LoginState : std::uint8_t { kNoLogin = 0, kAwaitFirstPrompt = 1, kAwaitNumbers = 2 };

bool ModeP(const ChannelRecord& c) { return cp437::UpCase(c.user.mode) == "P"; }

std::string NumberText(std::string_view line, std::string_view prompt) {
  // The prompt must occur in the line, which LoginReply has tested before it calls this.
  const std::size_t at = line.find(prompt);
  std::string_view rest = line.substr(at + prompt.size());
  // The character that separates the prompt from the numbers; a prompt
  // written with its blank leaves a digit there, which stays.
  if (!rest.empty() && (rest.front() < '0' || rest.front() > '9')) rest.remove_prefix(1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return std::string(rest);
}

// The characters of the key at the first five positions of the text (from
// 1; below 1 is 1; past the key nothing).
std::string Characters(const std::string& key, const std::string& numbers) {
  std::istringstream words(numbers);
  std::string answer;
  for (int i = 0; i < kAskedPositions; ++i) {
    std::string word;
    words >> word;
    // A missing word, one that is not a number and one of nine or more digits leave this at 0,
    // which then counts as position 1. The length limit also keeps std::stol in range.
    long n = 0;
    bool digits = !word.empty();
    for (char c : word) digits = digits && c >= '0' && c <= '9';
    if (digits && word.size() < 9) n = std::stol(word);
    if (n < 1) n = 1;
    // With the key "ABCDEFGH" and the numbers "3 1 12 7 2" the answer is "CAGB", as 12 lies past
    // the end and adds nothing.
    if (static_cast<std::size_t>(n) <= key.size()) answer.push_back(key[static_cast<std::size_t>(n - 1)]);
  }
  return answer;
}

}  // namespace

std::optional<LoginKey> ReadLoginKey(const ChannelRecord& channel) {
  const std::string call = cp437::Cut(UserBaseCall(channel.remoteCall), kKeyCallWidth);
  // The call becomes part of a file name, so one that is not a plain name is refused before a path
  // is built.
  if (!IsPlainName(call)) return std::nullopt;
  const std::string path = TextPath(call + ".KEY", "");
  if (path.empty()) return std::nullopt;
  platform::TextReader reader;
  if (reader.Open(path) != 0) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line, kKeyLineWidth, 4096)) lines.push_back(line);
  reader.Close();
  // Three fixed lines come first, so at least a fourth is needed to hold a key.
  if (lines.size() < 4) return std::nullopt;
  LoginKey k{lines[0], lines[1], lines[2], {}};
  // The "=" is part of the comparison, so DL1AB does not match a line for DL1ABC. Case is ignored
  // for the call, while the key is taken from the line unchanged. The first matching line counts.
  const std::string own = cp437::UpCase(UserBaseCall(channel.myCall)) + "=";
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (cp437::UpCase(lines[i]).compare(0, own.size(), own) == 0) {
      k.key = lines[i].substr(own.size());
      break;
    }
  }
  // Without a number prompt the mailbox could never be answered.
  if (k.key.empty() || k.numberPrompt.empty()) return std::nullopt;
  return k;
}

void PrepareLogin(ChannelRecord& channel) {
  if (channel.direction != kOutgoing || !ModeP(channel)) return;
  const std::optional<LoginKey> k = ReadLoginKey(channel);
  if (!k) return;
  // A login prepared for one station never answers another that a node
  // put on the same link meanwhile.
  channel.loginCall = UserBaseCall(channel.remoteCall);
  channel.loginState = kAwaitFirstPrompt;
  channel.expect = k->firstPrompt;
  // With a first prompt to wait for, LoginReply sends the command later; otherwise it goes out now
  // and the wait is for the numbers.
  if (!channel.expect.empty()) return;
  channel.Flush();
  if (!k->loginCommand.empty()) channel.Send(k->loginCommand + "\r");
  channel.Flush();
  channel.loginState = kAwaitNumbers;
  channel.expect = k->numberPrompt;
}

bool LoginReply(ChannelRecord& channel, std::string_view line) {
  if (channel.loginState == kNoLogin || !ModeP(channel)) return false;
  // Other lines leave the state alone, so text the mailbox sends between its prompts does not end
  // the login.
  if (channel.expect.empty() || line.find(channel.expect) == std::string_view::npos) return false;
  const std::optional<LoginKey> k = ReadLoginKey(channel);
  if (!k || UserBaseCall(channel.remoteCall) != channel.loginCall) {
    channel.loginState = kNoLogin;
    return false;
  }
  channel.Flush();
  if (channel.loginState == kAwaitFirstPrompt) {
    channel.Send(k->loginCommand + "\r");
    channel.Flush();
    channel.loginState = kAwaitNumbers;
    // Both fields move on together, because the next line is matched against this prompt and
    // answered according to the state.
    channel.expect = k->numberPrompt;
    return true;
  }
  channel.Send(Characters(k->key, NumberText(line, channel.expect)) + "\r");
  channel.Flush();
  // The login ends after one answer, so a later line with the same prompt is not answered.
  channel.loginState = kNoLogin;
  return true;
}

}  // namespace qx::channel
