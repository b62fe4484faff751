// The station's command line: the "C=" parameter that names the settings
// file, and the options of the Linux build (drives, heap, first set-up,
// help, version).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx::core {

struct CommandLine {
  static constexpr std::size_t kConfigNameWidth = 8;

  // Empty when no parameter named one (the settings default stays).
  std::string configName;
  std::vector<std::string> drives;  // "X=DIR" in the order given
  std::uint32_t heapKb = 0;         // 0: the default heap
  bool help = false;
  bool version = false;
  bool init = false;  // make the station folder from the template, then end
  // Why the line was refused; empty when it was fine.
  std::string error;
};

// Options begin with "--" and take their value from the next parameter or
// after "="; every other parameter that contains "C=" sets the config name
// to the text after its first "C=", cut to 8 characters; the last wins.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();
std::string VersionText();

// The smallest and largest heap --heap accepts, in kB.
constexpr std::uint32_t kMinHeapKb = 256;
constexpr std::uint32_t kMaxHeapKb = 1024u * 1024u;

}  // namespace qx::core
