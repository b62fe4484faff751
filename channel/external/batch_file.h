// The batch way: the station writes $QX_EXEC.BAT, ends with exit code 255,
// and the launcher carries the two lines out and starts the station again.
//
//   cd C:\QX\REM
//   QTH JN48KP>C:\OUTPUT.$$$
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::channel {

inline constexpr char kBatchFileName[] = "$QX_EXEC.BAT";
// Where the batch way's output lands: the root of drive C.
inline constexpr char kBatchOutput[] = "C:\\OUTPUT.$$$";
// The station's exit code that asks for the batch file.
inline constexpr int kExitExternal = 255;

// The two lines: "cd " and the DOS current directory; the command line
// with the redirection written straight after it. A line break inside the
// command line becomes a blank, so the file never holds a third line.
std::vector<std::string> BatchFileLines(const std::string& currentDirectory, std::string_view commandLine);
// Writes them to the DOS file `path`; the DOS error code (0 done).
int WriteBatchFile(const std::string& path, const std::string& currentDirectory, std::string_view commandLine);

// What the launcher takes from the file's lines.
struct BatchCommand {
  std::string folder;       // the DOS folder of line 1
  std::string commandLine;  // line 2 without its redirection
  std::string output;       // the DOS file of the redirection
  std::string error;        // why the lines are refused; empty when fine
};
// Only the form the station writes is carried out: "cd DIR", then a command
// line that ends with the redirection into the batch output file.
BatchCommand ParseBatchFile(const std::vector<std::string>& lines);

}  // namespace qx::channel
