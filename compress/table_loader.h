// HUFFMAN.TBL in the station directory, read once at start-up and held
// unchanged for the whole run.
#pragma once

#include <string>

#include "compress/code_table.h"
#include "compress/table_parser.h"

namespace qx::compress {

// The station-wide table; empty until LoadCodeTable has run.
const CodeTable& TheCodeTable();

// Reads the table file at a DOS path without ending the program.
TableResult ReadCodeTable(const std::string& dosPath, CodeTable* table);

// The fatal text for a failed read of `dosPath`.
std::string TableErrorText(const TableResult& result, const std::string& dosPath);

// Loads the station-wide table; any error is fatal.
void LoadCodeTable(const std::string& dosPath);

}  // namespace qx::compress
