// What the script language costs: command files run per second (a help
// text, a directory list of 200 files, a loop of 100 rounds) on a channel
// without a TNC, and one expansion of a long text full of codes.
// usage: bench_scripts [SECONDS_EACH]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "channel/channel_table.h"
#include "channel/script/script_runner.h"
#include "channel/variables/text_variables.h"
#include "platform/dos.h"
#include "tests/channel/test_channels.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void Put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // Binary mode keeps the CR LF pairs as written, and the temporary stream closes the file before
  // Put returns.
  std::ofstream(p, std::ios::binary) << text;
}

// Calls run until the time is up and returns calls per second. The last call may overrun the end,
// so the count is divided by the time really elapsed, not by the time asked for. Reading the clock
// before each call is part of the figure.
template <typename F>
double PerSecond(double seconds, F&& run) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  long n = 0;
  const auto start = Clock::now();
  while (Clock::now() < end) {
    run();
    ++n;
  }
  return static_cast<double>(n) / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qx;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  // The process number in the name keeps benchmarks running at the same time out of each other's
  // directory.
  const fs::path drive = fs::temp_directory_path() / ("qx-bench-scripts-" + std::to_string(getpid()));
  const fs::path station = drive / "QX";
  Put(station / "COMMAND" / "HELP.CMD",
      "Commands of %M:\r\n  H  help\r\n  D  files\r\n  N  name\r\n  B  bye\r\n&IF %L>1\r\nand S\r\n&ENDIF\r\n%M> ");
  Put(station / "COMMAND" / "DIR.CMD", "&LIST D *.*\r\n############0 $$$$$$$$1 %4.%3.%2\r\n&ENDLIST\r\n%2 files\r\n");
  Put(station / "COMMAND" / "LOOP.CMD", "&REPEAT 1-100\r\n&SET 1 %*\r\n&IF %1>50\r\n&CMD + 1\r\n&ENDIF\r\n&ENDREP\r\n");
  // The sizes run from 0 bytes for FILE0.TXT to 199 for FILE199.TXT, so the listing also meets an
  // empty file.
  for (int i = 0; i < 200; ++i) Put(station / "REM" / ("FILE" + std::to_string(i) + ".TXT"), std::string(i, 'x'));
  dos::MapDrive('C', drive.string());

  channel::ChannelRecord& ch = *qx::testing::BuildChannel(qx::testing::ChannelOn(1));
  ch.remoteCall = "DL2BBB";
  ch.user.name = "Anna";
  ch.user.level = "5";

  for (const char* name : {"HELP", "DIR", "LOOP"}) {
    const std::string path = std::string("C:\\QX\\COMMAND\\") + name + ".CMD";
    const double rate = PerSecond(seconds, [&] {
      channel::RunScript(ch, path);
      // Clearing is inside the timed call, so its cost is part of each script's figure.
      ch.ClearLines();
    });
    std::printf("script %-5s %10.0f runs per second\n", name, rate);
  }

  std::string text;
  while (text.size() < 240) text += "%N #####C $$$P %nH:%nM @@@@@@@@Z#- ";
  // The pattern is 35 characters long, so seven copies make 245 and the cut drops the last five.
  // The codes reported below are counted by their blanks: 7 times 5, less the one cut off, gives
  // 34.
  text.resize(240);
  channel::ScriptVariables variables;
  // The context holds pointers, so the channel and the variables must outlive the timed calls; all
  // of these share the same variables.
  const channel::VariableContext context{&ch, &variables, &ch.commandArguments};
  std::size_t sink = 0;
  // Summing the result sizes and printing a digit of the sum keeps the expansion from being
  // optimised away as unused.
  const double rate = PerSecond(seconds, [&] { sink += channel::Expand(text, context).size(); });
  std::printf("expand of a 240-character text with %zu codes: %.2f us each (%zu)\n",
              static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')), 1e6 / rate, sink % 10);

  // The table is cleared only here because ch and the context refer to the channel until the last
  // measurement ends.
  channel::TheChannelTable().Clear();
  dos::UnmapDrive('C');
  fs::remove_all(drive);
  return 0;
}
