#include "settings/key_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/fatal.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/safe_save.h"
#include "platform/text_file.h"

namespace qx {

namespace {

bool IsKeyLine(const std::string& line) {
  return !line.empty() && line[0] != '#' && line.find('=') != std::string::npos;
}

// The line begins with key + "=", letter for letter.
bool BeginsWithKey(std::string_view line, std::string_view key) {
  return line.size() > key.size() && line[key.size()] == '=' && line.compare(0, key.size(), key) == 0;
}

bool BeginsWithKeyAnyCase(std::string_view line, std::string_view key) {
  if (line.size() <= key.size() || line[key.size()] != '=') return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (cp437::UpCase(line[i]) != cp437::UpCase(key[i])) return false;
  }
  return true;
}

}  // namespace

bool TryParseNumber(std::string_view text, std::int32_t* result) {
  *result = 0;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  bool hex = false;
  if (pos < text.size() && text[pos] == '$') {
    hex = true;
    ++pos;
  }
  if (pos >= text.size()) return false;
  // Decimal must fit the 32-bit range; hexadecimal may use all 32 bits and
  // wraps into the signed range, as the run-time's number reading does.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return false;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  if (negative) bits = 0u - bits;
  *result = static_cast<std::int32_t>(bits);
  return true;
}

std::int32_t ParseNumber(std::string_view text) {
  std::int32_t value;
  TryParseNumber(text, &value);
  return value;
}

void KeyFile::OpenKeyFile(const std::string& dosPath) {
  int error = TryOpenKeyFile(dosPath);
  if (error != dos::kOk) {
    Fatal("Fatal error: I/O error " + std::to_string(error) + " reading " + dosPath);
  }
}

int KeyFile::TryOpenKeyFile(const std::string& dosPath) {
  CloseKeyFile();
  if (!dos::FileExists(dosPath)) return dos::kOk;
  platform::TextReader reader;
  int error = reader.Open(dosPath);
  if (error != dos::kOk) return error;
  return Load(reader);
}

void KeyFile::ReadKeyText(std::string_view text) {
  CloseKeyFile();
  platform::TextReader reader;
  reader.OpenText(std::string(text));
  Load(reader);
}

int KeyFile::Load(platform::TextReader& reader) {
  std::string line;
  while (reader.ReadLine(&line, kMaxLine)) {
    lines_.push_back(line);
    if (!IsKeyLine(line)) continue;
    if (keyIndex_.size() < static_cast<std::size_t>(kMaxIndex)) {
      keyIndex_.push_back(static_cast<int>(lines_.size()));
    } else if (strict_) {
      Fatal(MessageText(text::kMsgTooManyKeyLines));
    }
  }
  const int error = reader.Error();
  reader.Close();
  if (error != dos::kOk) CloseKeyFile();
  return error;
}

int KeyFile::FindKey(std::string_view key) {
  // The index stays in file order and a key found by it once goes to the
  // slow pass afterwards, so every lookup gives the first line of the key,
  // however often it is asked for and whatever was asked before.
  if (!foundKeys_.contains(key)) {
    for (std::size_t i = 0; i < keyIndex_.size(); ++i) {
      int number = keyIndex_[i];
      if (BeginsWithKey(lines_[static_cast<std::size_t>(number - 1)], key)) {
        keyIndex_.erase(keyIndex_.begin() + static_cast<std::ptrdiff_t>(i));
        foundKeys_.emplace(key);
        lastFound_ = number;
        return number;
      }
    }
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (BeginsWithKeyAnyCase(lines_[i], key)) {
      lastFound_ = static_cast<int>(i + 1);
      return lastFound_;
    }
  }
  lastFound_ = -1;
  return -1;
}

std::string KeyFile::GetText(std::string_view key) {
  int number = FindKey(key);
  if (number < 0) {
    if (strict_) Fatal(MessageText(text::kMsgMissingKey) + std::string(key));
    return std::string();
  }
  return lines_[static_cast<std::size_t>(number - 1)].substr(key.size() + 1);
}

std::int32_t KeyFile::GetNumber(std::string_view key) { return ParseNumber(GetText(key)); }

int KeyFile::GetFlag(std::string_view key) { return GetText(key) == "1" ? 1 : 0; }

void KeyFile::SetText(std::string_view key, std::string_view text) {
  std::string line(key);
  line += '=';
  line += text;
  // A value ends at its line: a line end inside it (say, in a text a caller
  // sent) must not add lines, and keys, of its own to the file.
  line.resize(std::min(line.find_first_of("\r\n"), line.size()));
  cp437::CutInPlace(line, kMaxLine);
  int number = FindKey(key);
  if (number < 0) {
    lines_.push_back(std::move(line));
  } else {
    lines_[static_cast<std::size_t>(number - 1)] = std::move(line);
  }
}

void KeyFile::SetNumber(std::string_view key, std::int32_t value) { SetText(key, std::to_string(value)); }

void KeyFile::SetFlag(std::string_view key, int flag) { SetText(key, flag ? "1" : "0"); }

std::string KeyFile::KeyText() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

int KeyFile::WriteKeyFile(const std::string& dosPath, const std::string& backupPath) {
  // The old file is replaced in one step once every line is on disk: a full
  // disk or a crash midway leaves the old settings intact.
  return platform::SafeSave(dosPath, KeyText(), backupPath) == dos::kOk ? 1 : 0;
}

void KeyFile::CloseKeyFile() {
  lines_.clear();
  lines_.shrink_to_fit();
  keyIndex_.clear();
  foundKeys_.clear();
  lastFound_ = -1;
}

KeyFile& TheKeyFile() {
  static KeyFile file;
  return file;
}

}  // namespace qx
