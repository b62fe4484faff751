#include "tools/qxkey/key_answer.h"

#include "platform/dos.h"

namespace qx::qxkey {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kGroups = 10;
// The key file is looked up through a drive of its own, so that its name is
// matched without regard to case and can never reach outside the directory.
constexpr char kKeyDrive = 'K';

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Hex(std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  if (byte >= 16) text += kDigits[byte >> 4];
  if (byte != 0) text += kDigits[byte & 15];
  return text;
}

std::string Banner(int groupLength) {
  const int length = groupLength * kGroups;
  return "QXKEY - key-file challenge answer, " + std::to_string(length) +
         "-character challenges" + kLineEnd + "usage: QXKEY <keyfile> <challenge of " +
         std::to_string(length) + " hex digits>" + kLineEnd;
}

}  // namespace

std::uint32_t GroupPosition(std::string_view group) {
  if (!group.empty() && group.front() == '$') group.remove_prefix(1);
  if (group.empty()) return 0;
  std::uint32_t position = 0;
  for (char c : group) {
    const int digit = HexDigit(c);
    if (digit < 0) return 0;
    position = position * 16 + static_cast<std::uint32_t>(digit);
  }
  return position;
}

std::string Answer(std::string_view challenge, int groupLength, const ByteAt& byteAt) {
  std::string answer;
  for (int i = 0; i < kGroups; ++i) {
    const std::uint32_t position =
        GroupPosition(challenge.substr(static_cast<std::size_t>(i * groupLength),
                                       static_cast<std::size_t>(groupLength)));
    // A position past the end of the file has no byte and adds nothing.
    if (const std::optional<std::uint8_t> byte = byteAt(position)) answer += Hex(*byte);
  }
  return answer;
}

std::optional<std::string> KeyFilePath(const std::string& programDirectory,
                                       const std::string& name) {
  std::string relative;
  std::string component;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const char c = i < name.size() ? name[i] : '/';
    if (c != '/' && c != '\\') {
      component += c;
      continue;
    }
    if (component == "..") return std::nullopt;
    relative += '/' + component;
    component.clear();
  }
  return programDirectory + relative;
}

std::string Run(int groupLength, const std::string& programDirectory,
                const std::vector<std::string>& args) {
  std::string out = Banner(groupLength);
  if (args.empty()) return out;
  if (args.size() < 2 || args[1].size() != static_cast<std::size_t>(groupLength * kGroups))
    return out + "QXKEY - Wrong key format.." + kLineEnd;

  const std::optional<std::string> shown = KeyFilePath(programDirectory, args[0]);
  const auto notFound = [&] {
    return out + "QXKEY - Keyfile \"" + shown.value_or(programDirectory + "/" + args[0]) +
           "\" not found!" + kLineEnd;
  };
  if (!shown) return notFound();

  std::string dosName = args[0];
  for (char& c : dosName)
    if (c == '/') c = '\\';
  dos::MapDrive(kKeyDrive, programDirectory);
  const std::string dosPath = std::string(1, kKeyDrive) + ":\\" + dosName;
  if (!dos::FileExists(dosPath)) {
    if (!dos::DirectoryExists(dosPath)) return notFound();
    return out + "QXKEY - Keyfile \"" + *shown + "\" cannot be read!" + kLineEnd;
  }
  dos::File file;
  if (file.Open(dosPath) != dos::kOk)
    return out + "QXKEY - Keyfile \"" + *shown + "\" cannot be read!" + kLineEnd;

  const std::int64_t size = file.Size();
  const std::string answer = Answer(args[1], groupLength, [&](std::uint32_t position) {
    std::optional<std::uint8_t> byte;
    std::uint8_t value = 0;
    std::size_t got = 0;
    if (position < size && file.Seek(position) == dos::kOk &&
        file.Read(&value, 1, &got) == dos::kOk && got == 1)
      byte = value;
    return byte;
  });
  return answer + kLineEnd;
}

}  // namespace qx::qxkey
