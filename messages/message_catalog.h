// The open language file: numbered messages, questions, help texts, text
// blocks and dialogs, read on demand; only block 99 is held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace qx {

class MessageCatalog {
 public:
  static constexpr int kFixedTexts = 6;
  static constexpr int kLinkStates = 16;
  static constexpr int kFormatTexts = 22;
  static constexpr int kToneSequences = 13;

  // Opens the language file (a DOS path) and loads block 99. Fatal
  // ("Error opening "/"Error loading " + path) when that fails.
  void OpenCatalog(const std::string& path);
  // Like OpenCatalog, but reports failure instead of ending the program:
  // 0 ok, 1 cannot open, 2 cannot load.
  int TryOpen(const std::string& path);
  void Close();
  bool IsOpen() const;

  // Message n's template without arguments.
  std::string MessageText(int n);
  // Positions at text block n; ReadString then reads its strings in order.
  void SeekBlock(int n);
  // Positions at question n / dialog n (for the toolkit's Ask and BuildDialog).
  void SeekQuestion(int n);
  void SeekDialog(int n);
  // Reads one string at the read position; ".LNG file-error" past the end.
  std::string ReadString();
  // Reads one dialog record (its length byte's worth of bytes); an empty
  // result past the end.
  std::string ReadRecord();

  const std::string& FixedText(int n) const;     // 1..6
  const std::string& LinkStateName(int n) const; // 0..15
  const std::string& FormatText(int n) const;    // 0..21
  const std::string& ToneSequence(int n) const;  // 1..13

 private:
  void SeekTableEntry(std::uint16_t table, int n);
  dos::File file_;
  std::string path_;
  std::uint16_t questionTable_ = 0, blockTable_ = 0, messageTable_ = 0, dialogTable_ = 0;
  std::vector<std::string> fixed_, linkStates_, formats_, tones_;
};

// The station-wide catalog.
MessageCatalog& TheCatalog();

// Puts the arguments (joined by "|") into a template: "%x" and "#...#x".
std::string Fill(std::string_view templ, std::string_view arguments);

// Message n of the station-wide catalog, without arguments.
std::string MessageText(int n);

}  // namespace qx
