/*
 * Reads and writes text through a buffer in front of a DOS file. The reader hands out lines from
 * buffer_, with pos_ marking how far it has got, and refills it from the file when it runs dry;
 * text given in memory takes the same path without a file. The writer collects text and passes it
 * on when 64 KB have gathered, on Flush and on Close. Both hold on to an error: the reader until
 * it is closed, the writer until its next open.
 */
#include "platform/text_file.h"

#include <utility>

namespace qx::platform {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

int TextReader::Open(const std::string& dosPath) {
  Close();
  error_ = file_.Open(dosPath, dos::OpenMode::kRead);
  return error_;
}

int TextReader::OpenHost(const std::string& hostPath) {
  Close();
  error_ = file_.OpenHost(hostPath, dos::OpenMode::kRead);
  return error_;
}

void TextReader::OpenText(std::string bytes) {
  Close();
  buffer_ = std::move(bytes);
  inMemory_ = true;
  eof_ = true;
}

bool TextReader::Fill() {
  if (eof_ || error_ != 0 || !file_.IsOpen()) return false;
  // Drops what was consumed, so the buffer grows only by the unread rest.
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kBufferSize);
  std::size_t got = 0;
  const int rc = file_.Read(buffer_.data() + old, kBufferSize, &got);
  buffer_.resize(old + got);
  if (rc != dos::kOk) {
    error_ = rc;
    return false;
  }
  if (got == 0) eof_ = true;
  return got > 0;
}

// May read from the file to find out. A read error counts as the end too and stays in error_.
bool TextReader::Eof() {
  if (pos_ < buffer_.size()) return false;
  return !Fill();
}

bool TextReader::ReadLine(std::string* line, std::size_t maxLength, std::size_t scanLimit) {
  line->clear();
  if (!IsOpen()) {
    if (error_ == 0) error_ = dos::kFileNotOpen;
    return false;
  }
  if (Eof()) return false;
  for (std::size_t scanned = 0;; ++scanned) {
    // With a scanLimit of 4, "abcdef" comes back as "abcd" and then "ef". A limit of 0 still takes
    // one character, so a reading loop cannot stall.
    if (scanned >= scanLimit && scanned > 0) return true;  // a line always moves on
    if (pos_ >= buffer_.size() && !Fill()) return error_ == 0;  // last line without an end
    const char c = buffer_[pos_++];
    if (c == '\n') return true;
    if (c == '\r') {
      // CR LF is one line end, even when the LF comes with the next read.
      if (pos_ < buffer_.size() || Fill()) {
        if (buffer_[pos_] == '\n') ++pos_;
      }
      return error_ == 0;
    }
    // Past the limit the rest of the line is dropped.
    if (line->size() < maxLength) *line += c;
  }
}

void TextReader::Close() {
  file_.Close();
  inMemory_ = false;
  buffer_.clear();
  pos_ = 0;
  eof_ = false;
  error_ = 0;
}

TextWriter::~TextWriter() { Close(); }

int TextWriter::Create(const std::string& dosPath) {
  Close();
  buffer_.clear();
  error_ = file_.Create(dosPath);
  return error_;
}

int TextWriter::CreateHost(const std::string& hostPath) {
  Close();
  buffer_.clear();
  error_ = file_.CreateHost(hostPath);
  return error_;
}

int TextWriter::Append(const std::string& dosPath) {
  Close();
  buffer_.clear();
  if (!dos::FileExists(dosPath)) return Create(dosPath);
  error_ = file_.Open(dosPath, dos::OpenMode::kWrite);
  if (error_ == dos::kOk) {
    error_ = file_.Seek(file_.Size());
    // Closed again, so that later writes are refused instead of landing at the wrong place.
    if (error_ != dos::kOk) file_.Close();
  }
  return error_;
}

int TextWriter::Write(std::string_view text) {
  if (!file_.IsOpen()) return dos::kFileNotOpen;
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) return Flush();
  return error_;
}

int TextWriter::WriteLine(std::string_view text) {
  if (!file_.IsOpen()) return dos::kFileNotOpen;
  buffer_.append(text);
  buffer_.append("\r\n");
  if (buffer_.size() >= kBufferSize) return Flush();
  return error_;
}

int TextWriter::WriteOneLine(std::string_view text) {
  if (!file_.IsOpen()) return dos::kFileNotOpen;
  // Line ends inside the text are dropped, not replaced: "a\r\nb" is written as "ab".
  for (char c : text) {
    if (c != '\r' && c != '\n') buffer_ += c;
  }
  buffer_.append("\r\n");
  if (buffer_.size() >= kBufferSize) return Flush();
  return error_;
}

int TextWriter::Flush() {
  if (!buffer_.empty() && file_.IsOpen()) {
    const int rc = file_.Write(buffer_.data(), buffer_.size());
    if (rc != dos::kOk && error_ == 0) error_ = rc;
  }
  // Emptied even after a failed write: that text is lost, and error_ tells of it.
  buffer_.clear();
  return error_;
}

// The last buffered text is written here, so a full disk may show only in this result, which the
// destructor ignores.
int TextWriter::Close() {
  if (!file_.IsOpen()) return error_;
  Flush();
  file_.Close();
  const int rc = error_;
  return rc;
}

}  // namespace qx::platform
