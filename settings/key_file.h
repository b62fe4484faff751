// Key files: text files of "key=value" lines read whole into memory, looked
// up and changed there, and written back whole so that every line the
// station does not use survives in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class KeyFile {
 public:
  static constexpr int kMaxIndex = 255;
  static constexpr std::size_t kMaxLine = 255;

  // Empties the copy and reads the file at `dosPath`; a missing file leaves
  // it empty. A read error of an existing file is fatal.
  void OpenKeyFile(const std::string& dosPath);
  // Line number (from 1) of the key, or -1; sets lastFound.
  int FindKey(std::string_view key);
  std::string GetText(std::string_view key);
  std::int32_t GetNumber(std::string_view key);
  int GetFlag(std::string_view key);
  void SetText(std::string_view key, std::string_view text);
  void SetNumber(std::string_view key, std::int32_t value);
  void SetFlag(std::string_view key, int flag);
  // 1 on success, 0 when the file cannot be created (nothing written then).
  int WriteKeyFile(const std::string& dosPath);
  void CloseKeyFile();

  // While set, a key not found and a 256th key line are fatal (307, 316).
  void SetStrict(bool strict) { strict_ = strict; }
  bool Strict() const { return strict_; }
  int LastFound() const { return lastFound_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::vector<int> keyIndex_;
  int lastFound_ = -1;
  bool strict_ = false;
};

// The number syntax of key-file values: optional leading blanks, an optional
// sign, decimal digits or "$" and hexadecimal digits; anything else gives 0.
std::int32_t ParseNumber(std::string_view text);

// The station-wide key file (one is open at a time).
KeyFile& TheKeyFile();

}  // namespace qx
