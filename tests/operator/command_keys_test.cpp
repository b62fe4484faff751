// The command keys of a channel window.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "channel/command_keys.h"
#include "channel/edit_buffer.h"
#include "channel/input_line.h"
#include "channel/operator_services.h"
#include "platform/dos.h"
#include "tests/operator/operator_fixture.h"
#include "toolkit/key_codes.h"

namespace qx::channel::testing {
namespace {

namespace key = tk::key;

// Presses command keys through HandleKey and checks the outcome in the calls a recording
// OperatorServices collected, in the input line and in the frames the channel kept. Recorder
// appends one entry per service call, so comparing the whole vector also catches a call too many.
// The fixture registers Recorder globally before each test and takes it back afterwards. Questions
// to the operator read the toolkit's input queue, so a test pushes the answer before the key that
// asks.
struct Recorder : OperatorServices {
  // Reads the script while the call runs, because the file is deleted once it returns. Binary mode
  // keeps the "\r\n" line ends visible to the test. If the path maps to no host file, `script`
  // keeps its former text, yet the call is still recorded.
  bool RunScript(ChannelRecord&, const std::string& path) override {
    std::string host;
    if (dos::HostPath(path, &host) == 0) {
      std::ifstream in(host, std::ios::binary);
      script = std::string(std::istreambuf_iterator<char>(in), {});
    }
    calls.push_back("script " + path);
    return true;
  }
  DisplayBuffer* EditBuffer() override { return &notepad; }
  void DisconnectChannel(ChannelRecord&) override { calls.push_back("disconnect"); }
  void ConnectDialog(ChannelRecord&) override { calls.push_back("connect"); }
  void DisconnectDialog(ChannelRecord&) override { calls.push_back("disconnect dialog"); }
  void MessageDialog(ChannelRecord&) override { calls.push_back("message"); }
  void ParameterDialog(ChannelRecord&) override { calls.push_back("parameters"); }
  void FrequencyChooser(ChannelRecord&) override { calls.push_back("frequency"); }
  void EditSettings(ChannelRecord&) override { calls.push_back("settings"); }
  void TransferStateDialog(ChannelRecord&) override { calls.push_back("transfer state"); }
  void SendFileDialog(ChannelRecord&) override { calls.push_back("send file"); }
  void ReceiveFileDialog(ChannelRecord&) override { calls.push_back("receive file"); }
  void LinesMenu(ChannelRecord&) override { calls.push_back("lines"); }
  void PickFromScrollback(ChannelRecord&) override { calls.push_back("pick"); }
  void UserListDialog(ChannelRecord&) override { calls.push_back("users"); }
  int UserEditor(ChannelRecord&, std::string_view call) override {
    calls.push_back("user " + std::string(call));
    return 3;
  }
  std::vector<std::string> calls;
  std::string script;
  DisplayBuffer notepad{100};
};

class CommandKeyTest : public OperatorTest {
 protected:
  CommandKeyTest() {
    channel.ContentCode = 1;
    channel.inputLine = &in;
    SetOperatorServices(&services);
  }
  // The service pointer and the paste text are held outside the fixture. Both are reset here,
  // while `services` still exists, so the next test starts with neither.
  ~CommandKeyTest() override {
    SetOperatorServices(nullptr);
    SetPasteText("");
  }
  RecordingChannel channel;
  InputLine in{&channel, 10};
  Recorder services;
};

TEST_F(CommandKeyTest, KeysOpenTheirDialogs) {
  const struct {
    int code;
    const char* call;
  } cases[] = {
      {key::Ctrl('d'), "disconnect"},       {key::Ctrl('s'), "pick"},
      {key::Alt('q'), "frequency"},         {key::Alt('r'), "receive file"},
      {key::Alt('t'), "send file"},         {key::Alt('u'), "users"},
      {key::Alt('o'), "settings"},          {key::Alt('p'), "parameters"},
      {key::Alt('s'), "lines"},             {key::Alt('d'), "disconnect dialog"},
      {key::Alt('f'), "transfer state"},    {key::Alt('c'), "connect"},
      {key::Alt('m'), "message"},
  };
  for (const auto& c : cases) {
    // Emptied for each key, so the comparison with a one-entry vector fails if a key opens two
    // dialogs or none.
    services.calls.clear();
    EXPECT_TRUE(HandleKey(channel, c.code));
    EXPECT_EQ(services.calls, std::vector<std::string>{c.call}) << c.code;
  }
  EXPECT_EQ(in.LineCount(), 0u);  // none of them reached the input line
}

TEST_F(CommandKeyTest, OtherKeysAreTyped) {
  EXPECT_TRUE(HandleKey(channel, 'a'));
  EXPECT_TRUE(HandleKey(channel, key::Ctrl('a')));
  EXPECT_EQ(in.Current(), "a\x01");
  // This record was never given an input line, so the character has nowhere to go and HandleKey
  // returns false.
  ChannelRecord bare;
  EXPECT_FALSE(HandleKey(bare, 'a'));
}

TEST_F(CommandKeyTest, ReceiveHoldToggles) {
  HandleKey(channel, key::Ctrl('w'));
  EXPECT_TRUE(channel.receiveHold);
  HandleKey(channel, key::Ctrl('w'));
  EXPECT_FALSE(channel.receiveHold);
}

TEST_F(CommandKeyTest, PasteText) {
  HandleKey(channel, key::Ctrl('v'));  // empty: just Enter
  EXPECT_EQ(channel.Sent(), "\r");
  SetPasteText("73 de DL1ABC");
  HandleKey(channel, key::Ctrl('x'));
  EXPECT_EQ(in.Current(), "73 de DL1ABC");
  EXPECT_EQ(channel.Sent(), "\r");
  // Ctrl-X only inserted the text, so the line already holds it once. Ctrl-V inserts it again and
  // then acts as Enter, which is why the text follows the first "\r" twice.
  HandleKey(channel, key::Ctrl('v'));
  EXPECT_EQ(channel.Sent(), "\r73 de DL1ABC73 de DL1ABC\r");
}

TEST_F(CommandKeyTest, StopTransferAsksFirst) {
  channel.user.fileactive = 2;
  // Esc declines the question and leaves the transfer at 2; the Enter pushed further down accepts
  // it and brings fileactive to 0.
  tk.Input().Push(key::kEsc);
  HandleKey(channel, key::Ctrl('b'));
  EXPECT_EQ(channel.user.fileactive, 2);
  tk.Input().Push(key::kEnter);
  HandleKey(channel, key::Ctrl('b'));
  EXPECT_EQ(channel.user.fileactive, 0);
}

TEST_F(CommandKeyTest, UserEditorNeedsAConnection) {
  // Without a remote call the key puts up a box instead of the editor. The Enter closes it, and
  // the empty queue afterwards proves that the box was there to take it.
  tk.Input().Push(key::kEnter);
  HandleKey(channel, key::Ctrl('u'));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_FALSE(tk.Input().KeyWaiting());
  // The service gets the bare call: both the "-7" and the path after it are cut off.
  channel.remoteCall = "DL2BBB-7 via DB0XYZ";
  HandleKey(channel, key::Ctrl('u'));
  EXPECT_EQ(services.calls, std::vector<std::string>{"user DL2BBB"});
}

TEST_F(CommandKeyTest, EditBufferIsSentOrRun) {
  services.notepad.AddLine("line one");
  services.notepad.AddLine("&END");
  // Both lines with their carriage returns make 14 bytes, well within one packet, so a single
  // frame is expected. "&END" goes out as ordinary text.
  channel.packetLength = 255;
  HandleKey(channel, key::Ctrl('e'));
  EXPECT_EQ(channel.frames, std::vector<std::string>{"line one\r&END\r"});

  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char tmpl[] = "/tmp/qx_keys_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  dos::MapDrive('C', dir);
  HandleKey(channel, key::Ctrl('r'));
  EXPECT_EQ(services.calls, std::vector<std::string>{std::string("script ") + kEditBufferScript});
  // The script file ends its lines with "\r\n", whereas the same buffer sent to the channel had
  // "\r" alone.
  EXPECT_EQ(services.script, "line one\r\n&END\r\n");
  EXPECT_FALSE(dos::FileExists(kEditBufferScript));  // deleted after the run
  dos::UnmapDrive('C');
  std::filesystem::remove_all(dir);

  // Without a drive to write on nothing runs; the question is asked.
  services.calls.clear();
  tk.Input().Push(key::kEnter);
  HandleKey(channel, key::Ctrl('r'));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_FALSE(tk.Input().KeyWaiting());
}

}  // namespace
}  // namespace qx::channel::testing
