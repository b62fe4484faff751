// The first start of a station that has no folder yet: the station folder
// is made from the station template. The template is looked for in this
// order, and the first folder that holds a CONFIG.INI is taken:
//
//   1. $QX_TEMPLATE, when set (and then only there);
//   2. the installed template, <folder of the program>/../share/qx/station
//      (the path from the installed bin folder to the installed data folder);
//   3. the build's template, <build>/data/station, for a program run from
//      its build folder.
//
// A station folder that exists in any form is never touched.
#pragma once

#include <string>
#include <vector>

namespace qx::core {

// The folders looked at, in order, for a program in `programDirectory`;
// `overrideDirectory` is the value of QX_TEMPLATE.
std::vector<std::string> TemplateCandidates(const std::string& programDirectory, const std::string& overrideDirectory);

// The first of the candidates that is a template; empty when none is.
std::string FindTemplate(const std::vector<std::string>& candidates);

enum class StationInit {
  kCreated,     // the folder was made from the template
  kExists,      // the folder is there already; nothing was done
  kNoTemplate,  // no template was found
  kFailed,      // the copy failed; no folder was left behind
};

struct StationInitOutcome {
  StationInit result = StationInit::kFailed;
  std::string hostPath;      // where the station folder is on this machine
  std::string templatePath;  // the template used
  std::string error;
};

// Whether the station folder (a DOS path, "C:\QX") exists in any form: a
// folder, a file or a link under that name.
bool StationFolderExists(const std::string& stationDirectory);

// Makes the station folder from the template the candidates name.
StationInitOutcome CreateStationFolder(const std::string& stationDirectory, const std::vector<std::string>& candidates);

// The line for standard error that tells the operator what was done.
std::string DescribeStationInit(const std::string& stationDirectory, const StationInitOutcome& outcome,
                                const std::vector<std::string>& candidates);

}  // namespace qx::core
