#include "channel/external/batch_file.h"

#include "platform/cp437.h"
#include "platform/text_file.h"

namespace qx::channel {
namespace {

constexpr std::string_view kCd = "cd ";

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

}  // namespace

std::vector<std::string> BatchFileLines(const std::string& currentDirectory, std::string_view commandLine) {
  return {std::string(kCd) + OneLine(currentDirectory), OneLine(commandLine) + ">" + kBatchOutput};
}

int WriteBatchFile(const std::string& path, const std::string& currentDirectory, std::string_view commandLine) {
  platform::TextWriter out;
  if (const int e = out.Create(path); e != 0) return e;
  for (const std::string& line : BatchFileLines(currentDirectory, commandLine)) out.WriteLine(line);
  return out.Close();
}

BatchCommand ParseBatchFile(const std::vector<std::string>& lines) {
  BatchCommand command;
  if (lines.size() != 2) {
    command.error = "the batch file does not have two lines";
    return command;
  }
  if (cp437::UpCase(lines[0].substr(0, kCd.size())) != "CD " || lines[0].size() == kCd.size()) {
    command.error = "line 1 is not \"cd\" and a folder";
    return command;
  }
  command.folder = lines[0].substr(kCd.size());
  const std::string redirection = std::string(">") + kBatchOutput;
  const std::string& line = lines[1];
  if (line.size() <= redirection.size() ||
      cp437::UpCase(line.substr(line.size() - redirection.size())) != redirection) {
    command.error = "line 2 does not end with the redirection into the output file";
    return command;
  }
  command.commandLine = line.substr(0, line.size() - redirection.size());
  command.output = kBatchOutput;
  return command;
}

}  // namespace qx::channel
