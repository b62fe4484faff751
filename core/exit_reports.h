// What the station shows when it ends abnormally: a fault of the program
// (a run-time error) gets the plain report during start-up and shutdown and
// the status-saving report while the station runs; a heap that cannot give
// more gets the out-of-memory report (exit code 2).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::core {

enum class ExitReport { kPlain, kStatusSaving };

// Which report a run-time error gets from now on.
void SetExitReport(ExitReport report);
ExitReport CurrentExitReport();

// Hands the terminal back before a report is written (installed by main).
void SetScreenRelease(std::function<void()> release);

// Catches the program's faults: an uncaught exception and the fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL).
void InstallExitHandlers();

// The report's lines for a run-time error, before the error's own report.
std::vector<std::string> RunTimeReportLines(ExitReport report);

// Writes the report for `reason` and ends the process with `exitCode`.
[[noreturn]] void RunTimeError(std::string_view reason, int exitCode);

// The out-of-memory report: `lines`, then the state files are saved, then
// the process ends with exit code 2.
[[noreturn]] void OutOfMemoryReport(const std::vector<std::string>& lines);

}  // namespace qx::core
