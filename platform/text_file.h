// Text files as the station reads and writes them: lines end in CR LF when
// written; CR LF, LF and a lone CR all end a line when read; a line longer
// than the caller's limit is cut and the rest of it dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace qx::platform {

class TextReader {
 public:
  int Open(const std::string& dosPath);
  int OpenHost(const std::string& hostPath);
  // Reads lines from `bytes` instead of a file, by the same rules.
  void OpenText(std::string bytes);
  // Reads the next line into `line`, at most `maxLength` bytes of it.
  // False at the end of the file (or after a read error, see Error()).
  // Past `scanLimit` bytes without a line end the line ends there (a file
  // without line ends, such as a disk image, is not read to its end).
  bool ReadLine(std::string* line, std::size_t maxLength = 255, std::size_t scanLimit = SIZE_MAX);
  bool Eof();
  int Error() const { return error_; }
  void Close();
  bool IsOpen() const { return file_.IsOpen() || inMemory_; }

 private:
  bool Fill();
  dos::File file_;
  bool inMemory_ = false;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  int error_ = 0;
};

class TextWriter {
 public:
  ~TextWriter();
  int Create(const std::string& dosPath);
  int Append(const std::string& dosPath);  // creates a missing file
  int CreateHost(const std::string& hostPath);
  int Write(std::string_view text);
  int WriteLine(std::string_view text);  // text + CR LF
  // WriteLine for text from outside (logs): a CR or LF inside is left out,
  // since readers take either as a line end and the text would forge lines.
  int WriteOneLine(std::string_view text);
  // Flushes and closes; returns the first error met while writing.
  int Close();
  bool IsOpen() const { return file_.IsOpen(); }
  // Writes what is buffered to the file; the first error met so far.
  int Flush();

 private:
  dos::File file_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace qx::platform
