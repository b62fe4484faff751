/*
 * Reads the table file line by line through ParseCodeTable and keeps the result in one
 * function-local static. ReadCodeTable only reports errors, TableErrorText words them, and
 * LoadCodeTable joins the two for start-up and installs the table.
 */
#include "compress/table_loader.h"

#include "platform/fatal.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/text_file.h"

namespace qx::compress {
namespace {

// Longer lines are cut by the reader; only 16 code characters count anyway.
constexpr std::size_t kMaxLine = 255;

CodeTable& StationTable() {
  static CodeTable table;
  return table;
}

}  // namespace

const CodeTable& TheCodeTable() { return StationTable(); }

TableResult ReadCodeTable(const std::string& dosPath, CodeTable* table) {
  platform::TextReader reader;
  if (reader.Open(dosPath) != 0) return {TableError::kCannotOpen};
  TableResult result = ParseCodeTable(
      [&](std::string* line) { return reader.ReadLine(line, kMaxLine); }, table);
  // A read fault looks like an early end to the parser; say what it was.
  if (result.error == TableError::kTooShort && reader.Error() != 0)
    result = {TableError::kCannotOpen};
  reader.Close();
  return result;
}

std::string TableErrorText(const TableResult& result, const std::string& dosPath) {
  switch (result.error) {
    case TableError::kNone:
      return "";
    case TableError::kCannotOpen:
      return MessageText(text::kMsgCodeTableMissing) + dosPath;
    case TableError::kTooShort:
      return MessageText(text::kMsgCodeTableShort);
    case TableError::kEmptyCode:
      return MessageText(text::kMsgCodeTableEmptyCode) + std::to_string(result.line);
    case TableError::kNotPrefixFree:
      return dosPath + ": the codes in lines " + std::to_string(result.line) + " and " +
             std::to_string(result.otherLine) + " are not prefix-free";
  }
  // Each enumerator returns above, so only a value outside the enum gets here.
  return "";
}

// The file is read into a local table, and the station's table is assigned after the error check.
// Assigning into the same object keeps references from TheCodeTable valid, but their contents
// change, so load before anything uses the codes.
void LoadCodeTable(const std::string& dosPath) {
  CodeTable table;
  TableResult result = ReadCodeTable(dosPath, &table);
  if (!result.ok()) Fatal(TableErrorText(result, dosPath));
  StationTable() = std::move(table);
}

}  // namespace qx::compress
