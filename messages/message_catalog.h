// The open language file: numbered messages, questions, help texts, text
// blocks and dialogs, read on demand; only block 99 is held in memory.
// The file format is described in docs/language-format.md.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/language_items.h"
#include "platform/dos.h"

namespace qx {

// What stands where a text of a damaged or short file belongs.
inline constexpr std::string_view kFileErrorText = ".LNG file-error";

class MessageCatalog {
 public:
  static constexpr int kFixedTexts = 6;
  static constexpr int kLinkStates = 16;
  static constexpr int kFormatTexts = 22;
  static constexpr int kToneSequences = 13;
  // Block 99 holds the four groups above, in that order.
  static constexpr int kBlock99Strings = kFixedTexts + kLinkStates + kFormatTexts + kToneSequences;

  enum OpenResult { kOpened = 0, kCannotOpen = 1, kCannotLoad = 2 };

  // Opens the language file (a DOS path) and loads block 99. Fatal
  // ("Error opening "/"Error loading " + path) when that fails.
  void OpenCatalog(const std::string& path);
  // Like OpenCatalog, but reports failure instead of ending the program.
  int TryOpen(const std::string& path);
  // A language file held in memory (the compiler's tests, the fuzzer).
  int OpenBytes(std::string bytes);
  void Close();
  bool IsOpen() const { return open_; }

  // Message n's template without arguments.
  std::string MessageText(int n);
  // Positions at text block n; ReadString then reads its strings in order.
  void SeekBlock(int n);
  // Positions at question n / dialog n.
  void SeekQuestion(int n);
  void SeekDialog(int n);
  // Reads one string at the read position; kFileErrorText at or past the
  // end of the file, or when the string runs past it.
  std::string ReadString();
  // Reads one dialog record (its length byte's worth of bytes); an empty
  // record when that fails.
  std::string ReadRecord();
  // Whether the last ReadString or ReadRecord failed.
  bool ReadFailed() const { return readFailed_; }

  // Parsed forms for the toolkit's message boxes, help windows and dialogs.
  // A damaged item gives what could be read, kFileErrorText where a text
  // was missing and `damaged` set.
  Question ReadQuestion(int n);
  HelpText ReadHelp(int n);
  Dialog ReadDialog(int n);

  // The texts of block 99. Numbers outside the ranges give an empty text
  // ("???" for a link state, as the channel title shows it).
  const std::string& FixedText(int n) const;     // 1..6
  const std::string& LinkStateName(int n) const; // 0..15
  const std::string& FormatText(int n) const;    // 0..21
  const std::string& ToneSequence(int n) const;  // 1..13, as bytes

 private:
  int Load();
  void SeekTableEntry(std::uint16_t table, int n);
  bool ReadAt(std::uint64_t position, void* buffer, std::size_t count);
  std::uint64_t Size() const;
  bool ReadCounted(std::string* out);

  dos::File file_;
  std::string bytes_;     // the file's bytes when opened with OpenBytes
  bool inMemory_ = false;
  bool open_ = false;
  std::uint64_t position_ = 0;
  bool readFailed_ = false;
  std::uint16_t questionTable_ = 0, blockTable_ = 0, messageTable_ = 0, dialogTable_ = 0;
  std::vector<std::string> fixed_, linkStates_, formats_, tones_;
};

// The station-wide catalog.
MessageCatalog& TheCatalog();

// Puts the arguments (joined by "|") into a template: "%x" inserts argument
// x (a hexadecimal digit, 1..F; anything else means 1), a run of "#" followed
// by x overwrites the run with argument x cut or padded to the run's length.
// The result is at most 255 characters.
std::string Fill(std::string_view templ, std::string_view arguments);

// Message n of the station-wide catalog, without arguments.
std::string MessageText(int n);

// Where ShowMessage hands its texts: the message display installs itself
// here when it is built. Texts shown before that are kept (the last 20) and
// handed over when a display is installed; an empty function uninstalls.
using MessageDisplay = std::function<void(std::string_view text)>;
void SetMessageDisplay(MessageDisplay display);

// Message n of the station-wide catalog filled with `arguments` (joined by
// "|") and handed to the message display.
void ShowMessage(int n, std::string_view arguments = {});

// A ready text handed to the message display (kept like ShowMessage's texts
// while none is installed).
void Display(std::string_view text);

}  // namespace qx
