/*
 * Reads list files from the station directory and splits their lines into a shown text and a
 * value. Both readers use Lines for the file and Entry for the split, and skip empty lines.
 */
#include "channel/links/list_files.h"

#include "channel/variables/station_facts.h"
#include "platform/cp437.h"
#include "platform/text_file.h"

namespace qx::channel {
namespace {

constexpr std::size_t kTextEntryWidth = 40;
constexpr std::size_t kMostEntries = 1000;

ListEntry Entry(const std::string& line) {
  // "Club=DB0SIM" has the value "DB0SIM", and "A=B=C" has "B=C", since the first sign decides. The
  // shown text keeps the whole line.
  const std::size_t eq = line.find('=');
  return {line, eq == std::string::npos ? line : line.substr(eq + 1)};
}

std::vector<std::string> Lines(std::string_view fileName, std::size_t width) {
  std::vector<std::string> lines;
  platform::TextReader reader;
  // A file that cannot be opened gives the same empty result as an empty one; callers cannot tell
  // them apart.
  if (reader.Open(TheStationFacts().Settings().stationDirectory + "\\" + std::string(fileName)) != 0) return lines;
  std::string line;
  while (lines.size() < kMostEntries && reader.ReadLine(&line, width, 4096)) lines.push_back(line);
  reader.Close();
  return lines;
}

}  // namespace

std::vector<ListEntry> ReadConnectList() {
  std::vector<ListEntry> entries;
  for (const std::string& line : Lines("connect.lst", 255)) {
    if (!line.empty()) entries.push_back(Entry(line));
  }
  return entries;
}

std::vector<ListEntry> ReadTextList(std::string_view fileName) {
  std::vector<ListEntry> entries;
  for (const std::string& line : Lines(fileName, kTextEntryWidth)) {
    if (!line.empty()) entries.push_back(Entry(line));
  }
  return entries;
}

}  // namespace qx::channel
