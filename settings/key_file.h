// Key files: text files of "key=value" lines read whole into memory, looked
// up and changed there, and written back whole so that every line the
// station does not use survives in place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qx {

namespace platform {
class TextReader;
}

class KeyFile {
 public:
  static constexpr int kMaxIndex = 255;
  static constexpr std::size_t kMaxLine = 255;

  // Empties the copy and reads the file at `dosPath`; a missing file leaves
  // it empty. A read error of an existing file is fatal.
  void OpenKeyFile(const std::string& dosPath);
  // Like OpenKeyFile, but a read error is returned (the DOS error number,
  // the copy left empty) instead of ending the program.
  int TryOpenKeyFile(const std::string& dosPath);
  // Line number (from 1) of the first line of the key, or -1; sets
  // lastFound. Keys asked for in file order cost one comparison each; a key
  // asked for again, or in another letter case, is found by a full pass.
  int FindKey(std::string_view key);
  std::string GetText(std::string_view key);
  std::int32_t GetNumber(std::string_view key);
  int GetFlag(std::string_view key);
  void SetText(std::string_view key, std::string_view text);
  void SetNumber(std::string_view key, std::int32_t value);
  void SetFlag(std::string_view key, int flag);
  // The copy from text in memory, read as OpenKeyFile reads a file.
  void ReadKeyText(std::string_view text);
  // Every line with CR LF, as WriteKeyFile writes them.
  std::string KeyText() const;
  // Writes every line with CR LF. The old file is replaced in one step only
  // once the new one is complete and synced, keeping its name's letter case;
  // with `backupPath` the old one stays there. 0 when the file cannot be
  // written (or is read-only), the old one then left as it was.
  int WriteKeyFile(const std::string& dosPath, const std::string& backupPath = {});
  void CloseKeyFile();

  // While set, a get of a missing key and a 256th key line at open are
  // fatal (messages 307 + key and 316). Sets never fail.
  void SetStrict(bool strict) { strict_ = strict; }
  bool Strict() const { return strict_; }
  int LastFound() const { return lastFound_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  int Load(platform::TextReader& reader);

  std::vector<std::string> lines_;
  std::vector<int> keyIndex_;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  // Keys whose line a lookup has taken from keyIndex_.
  std::unordered_set<std::string, KeyHash, std::equal_to<>> foundKeys_;
  int lastFound_ = -1;
  bool strict_ = false;
};

// The number syntax of key-file values: optional leading blanks, an optional
// sign, decimal digits or "$" and hexadecimal digits; anything else gives 0.
std::int32_t ParseNumber(std::string_view text);
// The same, telling whether the text was a number at all.
bool TryParseNumber(std::string_view text, std::int32_t* value);

// The station-wide key file (one is open at a time).
KeyFile& TheKeyFile();

}  // namespace qx
