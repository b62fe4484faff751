// Any file as a command file: it compiles into at most 255 lines whose
// jumps land on labels of their name, and it runs on a channel to its end
// (or its step budget) without touching anything outside the drive.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "channel/channel_table.h"
#include "channel/script/script_compiler.h"
#include "channel/script/script_runner.h"
#include "fuzz/support/temp_drive.h"
#include "platform/heap.h"
#include "tests/channel/test_channels.h"

namespace {

qx::channel::ChannelRecord& Channel() {
  static qx::channel::ChannelRecord* channel = [] {
    const auto& root = qx::fuzzing::TempDrive();
    for (const char* sub : {"QX/COMMAND", "QX/REM/PUB", "QX/USERS"}) std::filesystem::create_directories(root / sub);
    qx::fuzzing::PutFile("QX/COMMAND/LEVEL.txt", "level %L\r\n");
    qx::fuzzing::PutFile("QX/COMMAND/A.txt", "shown %0\r\n&SHOW B\r\n");
    qx::fuzzing::PutFile("QX/COMMAND/B.txt", "b\r\n");
    qx::fuzzing::PutFile("QX/REM/FILE.TXT", "some file in the area\r\n");
    qx::testing::BuildChannel(qx::testing::ChannelOn(1, 1, "DL1ABC", 50, 255));
    return qx::channel::TheChannelTable().Channel(1);
  }();
  return *channel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qx::channel;
  qx::channel::ChannelRecord& c = Channel();
  qx::fuzzing::PutFile("QX/COMMAND/T.CMD", data, size);

  const CompiledScript script = CompileScript(qx::fuzzing::ReadLines("C:\\QX\\COMMAND\\T.CMD", 255));
  if (script.LineCount() > 255) std::abort();
  for (const CompiledLine& line : script.lines) {
    if (line.keyword != Keyword::kGoto || line.target == 0) continue;
    const CompiledLine& label = script.Line(line.target);
    if (label.keyword != Keyword::kLabel || label.first != line.first) std::abort();
  }

  c.Reset();
  c.remoteCall = "DL2BBB";
  c.user.level = "1";
  RunScript(c, "C:\\QX\\COMMAND\\T.CMD");
  // A wait it left is taken up with an answer.
  for (int i = 0; i < 3 && !c.resumeScript.empty(); ++i) {
    c.scriptVariables[0] = "answer %N";
    RunScript(c, "");
  }
  c.ClearLines();
  return 0;
}
