/*
 * Reads numbered texts and records from a language file, either on disk or held in memory. Loading
 * takes four table offsets from the header and then copies the fixed block's strings into memory.
 * For other items a seek looks up the entry in its table and sets the shared read position, from
 * which counted strings are read one after another. A failed seek or read moves that position to
 * kNowhere, so later reads fail too until a new seek succeeds.
 */
#include "messages/message_catalog.h"

#include <limits>

#include "platform/fatal.h"
#include "messages/text_numbers.h"

namespace qx {
namespace {

// A read position that lies past the end of any file, so that every read
// from it fails.
constexpr std::uint64_t kNowhere = std::numeric_limits<std::uint64_t>::max();
// The tables and their entries lie in the first 64 KB.
constexpr std::uint64_t kTableArea = 65536;

// Assembles the value byte by byte, whatever the host's byte order. The casts come before the
// shifts so that a top byte of 128 or more does not shift into the sign bit of an int.
std::uint32_t Little32(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Returns a reference, so an index out of range yields a static empty string that outlives the
// call.
const std::string& Entry(const std::vector<std::string>& texts, int index) {
  static const std::string empty;
  if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) return empty;
  return texts[static_cast<std::size_t>(index)];
}

}  // namespace

MessageCatalog& TheCatalog() {
  static MessageCatalog catalog;
  return catalog;
}

std::string MessageText(int n) { return TheCatalog().MessageText(n); }

void MessageCatalog::OpenCatalog(const std::string& path) {
  switch (TryOpen(path)) {
    case kCannotOpen:
      Fatal("Error opening " + path);
    case kCannotLoad:
      Fatal("Error loading " + path);
    default:
      break;
  }
}

int MessageCatalog::TryOpen(const std::string& path) {
  Close();
  if (file_.Open(path, dos::OpenMode::kRead) != dos::kOk) return kCannotOpen;
  open_ = true;
  return Load();
}

int MessageCatalog::OpenBytes(std::string bytes) {
  Close();
  bytes_ = std::move(bytes);
  inMemory_ = true;
  open_ = true;
  return Load();
}

void MessageCatalog::Close() {
  file_.Close();
  bytes_.clear();
  inMemory_ = false;
  open_ = false;
  // A read without a new seek must fail after closing, not continue at the old offset.
  position_ = kNowhere;
  readFailed_ = false;
  questionTable_ = blockTable_ = messageTable_ = dialogTable_ = 0;
  fixed_.clear();
  linkStates_.clear();
  formats_.clear();
  tones_.clear();
}

int MessageCatalog::Load() {
  // Four 16-bit little-endian offsets: questions, blocks, messages, dialogs.
  std::uint8_t header[8];
  if (!ReadAt(0, header, sizeof header)) {
    Close();
    return kCannotLoad;
  }
  questionTable_ = static_cast<std::uint16_t>(header[0] | header[1] << 8);
  blockTable_ = static_cast<std::uint16_t>(header[2] | header[3] << 8);
  messageTable_ = static_cast<std::uint16_t>(header[4] | header[5] << 8);
  dialogTable_ = static_cast<std::uint16_t>(header[6] | header[7] << 8);

  // This seek goes through blockTable_, so the offsets must be set before it.
  SeekBlock(text::kBlockFixed);
  std::vector<std::string> texts(kBlock99Strings);
  for (std::string& text : texts) {
    if (!ReadCounted(&text)) {
      Close();
      return kCannotLoad;
    }
  }
  auto take = [&texts](std::size_t from, std::size_t count) {
    return std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(from),
                                    texts.begin() + static_cast<std::ptrdiff_t>(from + count));
  };
  // The groups start at strings 0, 6, 22 and 44 of the 57 read, matching the order in the file.
  fixed_ = take(0, kFixedTexts);
  linkStates_ = take(kFixedTexts, kLinkStates);
  formats_ = take(kFixedTexts + kLinkStates, kFormatTexts);
  tones_ = take(kFixedTexts + kLinkStates + kFormatTexts, kToneSequences);
  return kOpened;
}

std::uint64_t MessageCatalog::Size() const {
  if (!open_) return 0;
  if (inMemory_) return bytes_.size();
  const std::int64_t size = file_.Size();
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

bool MessageCatalog::ReadAt(std::uint64_t position, void* buffer, std::size_t count) {
  if (!open_) return false;
  const std::uint64_t size = Size();
  // Comparing with size - position avoids the overflow that position + count could have. It also
  // rejects kNowhere, which is larger than any real size.
  if (position > size || count > size - position) return false;
  if (count == 0) return true;
  if (inMemory_) {
    bytes_.copy(static_cast<char*>(buffer), count, static_cast<std::size_t>(position));
    return true;
  }
  std::size_t got = 0;
  if (file_.Seek(static_cast<std::int64_t>(position)) != dos::kOk) return false;
  return file_.Read(buffer, count, &got) == dos::kOk && got == count;
}

// An entry beyond the end of its table would be read from the next table
// (or from items), which gives another item's text for this number; such
// an entry counts as missing instead.
void MessageCatalog::SeekTableEntry(std::uint16_t table, int n) {
  // Set first, so that each early return below leaves the following read failing.
  position_ = kNowhere;
  if (!open_ || n < 1) return;
  std::uint64_t limit = kTableArea;
  // The nearest table that starts after this one ends it. With this table at 8 and the next at
  // 108, entry 25 occupies 104 to 107 and is accepted, while entry 26 would start at 108 and
  // counts as missing.
  for (std::uint16_t other : {questionTable_, blockTable_, messageTable_, dialogTable_}) {
    if (other > table && other < limit) limit = other;
  }
  const std::uint64_t entry = table + 4ULL * static_cast<std::uint64_t>(n - 1);
  if (entry + 4 > limit) return;
  std::uint8_t raw[4];
  // The offset is stored unchecked; ReadCounted finds out whether it lies within the file.
  if (ReadAt(entry, raw, sizeof raw)) position_ = Little32(raw);
}

void MessageCatalog::SeekBlock(int n) { SeekTableEntry(blockTable_, n); }
void MessageCatalog::SeekQuestion(int n) { SeekTableEntry(questionTable_, n); }
void MessageCatalog::SeekDialog(int n) { SeekTableEntry(dialogTable_, n); }

bool MessageCatalog::ReadCounted(std::string* out) {
  // Assumes failure until the whole string has been read, so the early returns need not set the
  // flag.
  readFailed_ = true;
  out->clear();
  std::uint8_t length = 0;
  if (position_ == kNowhere || !ReadAt(position_, &length, 1)) {
    position_ = kNowhere;
    return false;
  }
  out->resize(length);
  if (!ReadAt(position_ + 1, out->data(), length)) {
    out->clear();
    position_ = kNowhere;
    return false;
  }
  // Steps over the length byte and the text, so the next call reads the following string: three
  // characters advance the position by 4.
  position_ += 1 + length;
  readFailed_ = false;
  return true;
}

std::string MessageCatalog::ReadString() {
  std::string text;
  if (!ReadCounted(&text)) return std::string(kFileErrorText);
  return text;
}

std::string MessageCatalog::ReadRecord() {
  std::string record;
  ReadCounted(&record);
  return record;
}

std::string MessageCatalog::MessageText(int n) {
  SeekTableEntry(messageTable_, n);
  return ReadString();
}

// Fixed texts and tone sequences are numbered from 1, hence the n - 1; link states and format
// texts are numbered from 0.
const std::string& MessageCatalog::FixedText(int n) const { return Entry(fixed_, n - 1); }

const std::string& MessageCatalog::LinkStateName(int n) const {
  static const std::string unknown = "???";
  // The list is either empty or holds all kLinkStates names, so testing for empty is enough once n
  // is in range.
  if (n < 0 || n >= kLinkStates || linkStates_.empty()) return unknown;
  return linkStates_[static_cast<std::size_t>(n)];
}

const std::string& MessageCatalog::FormatText(int n) const { return Entry(formats_, n); }
const std::string& MessageCatalog::ToneSequence(int n) const { return Entry(tones_, n - 1); }

}  // namespace qx
