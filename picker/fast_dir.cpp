/*
 * Turns the lines of the fast-directory list into button captions and paths, numbering the buttons
 * by line position.
 */
#include "picker/fast_dir.h"

#include "platform/cp437.h"
#include "platform/text_file.h"

namespace qx {

FastDir ParseFastDirLine(int n, std::string_view line) {
  if (line.empty()) line = "--";
  const std::size_t eq = line.find('=');
  const std::string_view label = eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
  const std::string_view path = eq == std::string_view::npos ? line : line.substr(eq + 1);
  FastDir d;
  d.buttonText = cp437::Cut("~F" + std::to_string(n) + "~=" + std::string(label), kButtonTextWidth);
  d.path = cp437::Cut(path, kFastDirPathWidth);
  return d;
}

bool ReadFastDirList(const std::string& dosPath, std::vector<FastDir>* out) {
  out->clear();
  platform::TextReader reader;
  if (reader.Open(dosPath) != 0) return false;
  std::string line;
  std::vector<FastDir> read;
  while (static_cast<int>(read.size()) < kFastDirButtons && reader.ReadLine(&line))
    read.push_back(ParseFastDirLine(static_cast<int>(read.size()) + 1, line));
  // ReadLine also ends the loop on an error, and lines read before it are dropped.
  const bool ok = reader.Error() == 0;
  reader.Close();
  if (ok) *out = std::move(read);
  return ok;
}

}  // namespace qx
