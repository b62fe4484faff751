// The screen of a small station on the headless display: four channels, a
// port, the special buffers, the English language file, drive C mapped to
// a temporary directory, and keys that a script pushes whenever a dialog
// waits, after checking what the screen shows at that moment.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "channel/display_buffer.h"
#include "messages/language_compiler.h"
#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "screen/content_codes.h"
#include "screen/screen_colours.h"
#include "screen/screen_layouts.h"
#include "screen/window_contents.h"
#include "screen/window_layout.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::screen {

namespace fs = std::filesystem;
namespace key = tk::key;

// Holds one buffer for each content code the tests can show: 1 to 4 for the channels, 101 for the
// port, and the named special codes. It owns the buffers and hands out plain pointers, so it must
// outlive the windows that use them.
class StationBuffers : public WindowContents {
 public:
  StationBuffers() {
    for (int c : std::initializer_list<int>{1, 2, 3, 4, 101, kHeardListCode, kHistoryCode, kTimedTextsCode, kTrafficLogCode, kConsoleCode,
                  kNotepadCode}) {
      auto b = std::make_unique<channel::DisplayBuffer>(200, 1u << 20);
      // The buffer carries the same code as its map key, so a lookup by code and the buffer itself
      // agree.
      b->ContentCode = static_cast<std::uint8_t>(c);
      buffers_[c] = std::move(b);
    }
  }
  // Must match the codes 1 to 4 above; a higher count would promise channels for which Buffer()
  // gives null.
  int ChannelCount() const override { return 4; }
  int PortCount() const override { return 1; }
  channel::DisplayBuffer* Buffer(int code) override {
    // find() adds nothing to the map, where operator[] would leave an empty entry for an unknown
    // code.
    auto it = buffers_.find(code);
    return it == buffers_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<int, std::unique_ptr<channel::DisplayBuffer>> buffers_;
};

inline std::string SourceDir() {
  const char* dir = std::getenv("QX_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
}

// A file that cannot be opened gives an empty string and no error, so a test has to check the size
// or the content.
inline std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<int> Type(std::string_view s) { return std::vector<int>(s.begin(), s.end()); }

// Joins groups of keys in order: a group with Tab followed by Type("12") gives Tab, '1', '2'.
inline std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A test queues steps with Then() and calls a dialog; whenever that waits for input, NextStep()
// plays the next step. Steps left over fail the test, and so does a dialog that waits for more.
class LayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock(&clock);
    // mkdtemp() writes the chosen name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/qx-layouts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/QX");
    fs::create_directories(root_ + "/TEMP");
    dos::MapDrive('C', root_);
    // Works only after the directory is made and the drive is mapped.
    ASSERT_EQ(dos::ChangeDirectory("C:\\QX"), dos::kOk);
    std::string lng, error;
    ASSERT_TRUE(CompileLanguage(ReadHost(SourceDir() + "/data/language/english.lngsrc"), &lng, &error)) << error;
    ASSERT_EQ(TheCatalog().OpenBytes(lng), MessageCatalog::kOpened);
    tk.Input().SetIdle([this] { return NextStep(); });
    windows.SetClock(nullptr);
    Put("QX/FASTDIR.LST", "Station=C:\\QX\r\n");
    layouts.SetDirectory("C:\\QX");
    layouts.SetName("QX");
  }
  void TearDown() override {
    // The message is built only when the check fails, so front() is not called on an empty queue.
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps left, next expects \"" << steps_.front().expect << "\"";
    TheCatalog().Close();
    dos::UnmapDrive('C');
    std::error_code ec;
    fs::remove_all(root_, ec);
    // The fake clock is a member and dies with the fixture, so the global pointer to it must be
    // cleared first.
    platform::SetClock(nullptr);
  }

  std::string Host(const std::string& at) const { return root_ + "/" + at; }
  void Put(const std::string& at, const std::string& bytes) { std::ofstream(Host(at), std::ios::binary) << bytes; }
  std::string Get(const std::string& at) const { return ReadHost(Host(at)); }

  // When the dialogs wait next: the text that must be on the screen, the
  // keys to give, and a check to run.
  void Then(std::string expect, std::vector<int> keys, std::function<void()> check = {}) {
    steps_.push_back({std::move(expect), std::move(keys), std::move(check)});
  }
  bool OnScreen(const std::string& text) {
    for (int y = 1; y <= display.Rows(); ++y)
      if (tk.Screen().Text(y).find(text) != std::string::npos) return true;
    return false;
  }
  bool NextStep() {
    if (steps_.empty()) {
      // A dialog waits for more than the script gives: end it, do not hang.
      if (++overruns_ == 1) ADD_FAILURE() << "a dialog waited for keys the test did not give";
      // If Esc does not get the dialog to end, the 101st surplus wait stops the process.
      if (overruns_ > 100) std::abort();
      tk.Input().Push(key::kEsc);
      return true;
    }
    // The step leaves the queue before its check runs, so a check may itself add steps with
    // Then().
    Step s = std::move(steps_.front());
    steps_.pop_front();
    if (!s.expect.empty()) {
      EXPECT_TRUE(OnScreen(s.expect)) << "not on screen: \"" << s.expect << "\"";
    }
    if (s.check) s.check();
    // The keys go in last, so the checks see the screen as it was before them.
    for (int k : s.keys) tk.Input().Push(k);
    return true;
  }

  struct Step {
    std::string expect;
    std::vector<int> keys;
    std::function<void()> check;
  };

  platform::FakeClock clock{platform::DateTime{2024, 5, 1, 12, 0, 0, 0, 3}};
  // The order of the members matters: the later ones are built from references to those above and
  // are destroyed before them.
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  tk::Toolkit tk{display, poller};
  StationBuffers buffers;
  ScreenColours colours;
  WindowLayout windows{tk, buffers, colours};
  ScreenLayouts layouts{tk, windows, colours};
  std::string root_;
  std::deque<Step> steps_;
  int overruns_ = 0;
};

}  // namespace qx::screen
