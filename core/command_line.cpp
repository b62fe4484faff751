/*
 * Walks the parameters once from left to right and collects them in a CommandLine, without
 * printing or ending the program. A refused option leaves its reason in `error` and parsing goes
 * on; the first reason is kept, so the caller has to check `error` before using the rest.
 */
#include "core/command_line.h"

#include <charconv>
#include <string_view>

namespace qx::core {
namespace {

bool ParseKb(std::string_view text, std::uint32_t* kb) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so the end check refuses "512k". An empty text or a
  // number beyond 32 bits comes back as an error.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (value < kMinHeapKb || value > kMaxHeapKb) return false;
  *kb = value;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  auto refuse = [&line](std::string why) {
    if (line.error.empty()) line.error = std::move(why);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      const std::size_t at = a.find("C=");
      // The match may stand anywhere: "ABC=TEST" gives "TEST", and "C=STATION01" is cut to
      // "STATION0". A bare "C=" sets an empty name.
      if (at != std::string::npos) line.configName = a.substr(at + 2, CommandLine::kConfigNameWidth);
      continue;
    }
    std::string name = a, value;
    bool hasValue = false;
    // Only the first "=" splits, so "--drive=D=/data" keeps "D=/data" as its value.
    if (const std::size_t eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    // Taking the next parameter moves the outer loop's index, so that the value is not parsed
    // again as a parameter of its own. Call it once per option. The next parameter is taken even
    // when it begins with "--".
    auto takeValue = [&]() {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        refuse(name + " needs a value");
        return false;
      }
      value = args[++i];
      return true;
    };
    if (name == "--help") {
      line.help = true;
    } else if (name == "--version") {
      line.version = true;
    } else if (name == "--init") {
      line.init = true;
    } else if (name == "--drive") {
      if (!takeValue()) continue;
      // Setting bit 0x20 folds ASCII capitals to small letters ('D' 0x44 becomes 'd' 0x64) for the
      // range test only; the stored text keeps its case. Three characters are the least that leave
      // room for a directory.
      if (value.size() < 3 || value[1] != '=' || !((value[0] | 0x20) >= 'a' && (value[0] | 0x20) <= 'z')) {
        refuse("--drive wants X=DIR, not \"" + value + "\"");
        continue;
      }
      line.drives.push_back(value);
    } else if (name == "--heap") {
      if (!takeValue()) continue;
      if (!ParseKb(value, &line.heapKb))
        refuse("--heap wants a size in kB from " + std::to_string(kMinHeapKb) + " to " + std::to_string(kMaxHeapKb) +
               ", not \"" + value + "\"");
    } else {
      refuse("unknown option " + name);
    }
  }
  return line;
}

std::string UsageText() {
  return "usage: qx [C=NAME] [--drive X=DIR]... [--heap KB] [--init] [--help] [--version]\n"
         "\n"
         "  C=NAME         read the settings from C:\\QX\\NAME.INI (default CONFIG)\n"
         "  --drive X=DIR  DOS drive X is the host directory DIR (also QX_DRIVE_X;\n"
         "                 drive C defaults to $HOME/.qx)\n"
         "  --heap KB      size of the station's memory budget (default 4096)\n"
         "  --init         make the station folder C:\\QX from the station template\n"
         "                 and end; a folder that exists is left alone\n"
         "  --help         this text\n"
         "  --version      the program's version\n"
         "\n"
         "A first start without C:\\QX makes it from the template as --init does.\n"
         "The template: $QX_TEMPLATE, else <prefix>/share/qx/station beside the\n"
         "installed program, else the build's data/station.\n"
         "\n"
         "Exit codes: 0 normal end, 1 fatal error, 2 out of memory, 5 ended while a\n"
         "TNC was resynchronised (the TNCs stay in host mode), 255 external program.\n";
}

std::string VersionText() { return "QX packet-radio station " QX_VERSION "\n"; }

}  // namespace qx::core
