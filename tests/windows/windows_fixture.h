// The window layer on the headless display, over a station of buffers
// that records what the windows handed to them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "channel/display_buffer.h"
#include "platform/clock.h"
#include "platform/poller.h"
#include "screen/content_codes.h"
#include "screen/link_figures.h"
#include "screen/screen_colours.h"
#include "screen/window_contents.h"
#include "screen/window_layout.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::screen {

// Owns one buffer for each content code and notes calls by code, so the notes stay usable after
// the buffers are gone. A pointer from Buffer is valid until the next Resize.
class FakeContents : public WindowContents {
 public:
  explicit FakeContents(int channels = 4, int ports = 2) { Resize(channels, ports); }

  // Replaces all buffers and channel facts with fresh ones, but keeps the recorded calls and the
  // spyActive flags. Call it before the layout starts.
  void Resize(int channels, int ports) {
    channels_ = channels;
    ports_ = ports;
    buffers_.clear();
    for (int k = 1; k <= channels; ++k) Add(k);
    for (int n = kFirstSpyCode; n <= kLastSpyCode; ++n) Add(n);
    for (int p = 1; p <= ports; ++p) Add(kFirstPortCode - 1 + p);
    for (int c : {kHeardListCode, kHistoryCode, kTimedTextsCode, kTrafficLogCode, kConsoleCode, kNotepadCode}) Add(c);
    // One entry more than there are channels, because facts are indexed by the channel number
    // itself: four channels need index 4. Channel and Facts do not check their argument.
    facts_.assign(static_cast<std::size_t>(channels + 1), {});
  }

  int ChannelCount() const override { return channels_; }
  int PortCount() const override { return ports_; }
  // Gives null for a code without a buffer, such as 103 with two ports. Using find keeps a lookup
  // from adding an empty entry to the map.
  channel::DisplayBuffer* Buffer(int code) override {
    auto it = buffers_.find(code);
    return it == buffers_.end() ? nullptr : it->second.get();
  }
  ChannelFacts Channel(int k) const override { return facts_[static_cast<std::size_t>(k)]; }
  bool SpyActive(int n) const override { return spyActive[static_cast<std::size_t>(n)]; }
  void Activate(channel::DisplayBuffer& b, tk::FramedWindow&, bool) override { activated.push_back(b.ContentCode); }
  void HandleKey(channel::DisplayBuffer& b, int code) override { keys.push_back({b.ContentCode, code}); }
  void DrawFrame(channel::DisplayBuffer& b, tk::FramedWindow&, bool) override { frames.push_back(b.ContentCode); }

  ChannelFacts& Facts(int k) { return facts_[static_cast<std::size_t>(k)]; }
  // `count` lines "<kind>line i" into the buffer of `code`.
  void Fill(int code, int count, char kind = char(101)) {
    for (int i = 1; i <= count; ++i) Buffer(code)->AddLine(std::string(1, kind) + "line " + std::to_string(i));
  }

  std::vector<int> activated;
  std::vector<std::pair<int, int>> keys;
  std::vector<int> frames;  // buffers whose frame was drawn
  // Indexed directly by spy number, so eleven entries make index 10 valid.
  std::array<bool, 11> spyActive{};

 private:
  void Add(int code) {
    auto b = std::make_unique<channel::DisplayBuffer>(500, 1u << 20);
    // The recording methods read the code back from the buffer, so it must be set here. It is
    // stored in one byte, which limits codes to 255.
    b->ContentCode = static_cast<std::uint8_t>(code);
    buffers_[code] = std::move(b);
  }
  int channels_ = 0, ports_ = 0;
  std::map<int, std::unique_ptr<channel::DisplayBuffer>> buffers_;
  std::vector<ChannelFacts> facts_;
};

// Ports count from 1 and sit at index p - 1; p must lie between 1 and the size of ports. The asked
// counter covers the reply requests of all ports together.
class FakeLink : public LinkFigures {
 public:
  struct Port {
    std::string name;
    std::string reply;
    std::uint16_t peak = 1;
  };
  int PortCount() const override { return static_cast<int>(ports.size()); }
  std::string PortName(int p) const override { return ports[static_cast<std::size_t>(p - 1)].name; }
  std::string FreeBuffersReply(int p) override {
    ++asked;
    return ports[static_cast<std::size_t>(p - 1)].reply;
  }
  std::uint16_t BufferPeak(int p) const override { return ports[static_cast<std::size_t>(p - 1)].peak; }
  void SetBufferPeak(int p, std::uint16_t peak) override { ports[static_cast<std::size_t>(p - 1)].peak = peak; }

  std::vector<Port> ports;
  int asked = 0;
};

class WindowsTest : public ::testing::Test {
 protected:
  WindowsTest() {
    // Runs after all members are built, so the layout's constructor does not yet see the fake
    // clock.
    platform::SetClock(&clock);
    layout.SetClock(nullptr);
  }
  // The body runs before the members are destroyed, so the global clock pointer is reset while the
  // fake clock still exists.
  ~WindowsTest() override { platform::SetClock(nullptr); }

  // Two windows that overlap in columns 30..50 of rows 10..20.
  static LayoutValues TwoWindows() {
    // The row count matches the headless display below, so Start needs no fitting.
    LayoutValues v = DefaultLayout(50);
    v.windowCount = 2;
    v.contentCodes = {1, 2, 3, 4};
    v.windows[0] = {1, 1, 50, 20};
    v.windows[1] = {30, 10, 80, 40};
    return v;
  }

  tk::Cell At(int x, int y) { return tk.Screen().At(x, y); }
  // Takes the row first, unlike At and Owner: Row(19, 2, 8) reads eight cells of row 19 from
  // column 2.
  std::string Row(int y, int x = 1, int n = 80) { return tk.Screen().Text(y, x, n); }
  std::uint8_t Owner(int x, int y) { return tk.Screen().Owners().At(x, y); }

  // Declaration order matters: the toolkit refers to the display and the poller, and the layout to
  // the toolkit, contents and colours, so each must be built earlier and destroyed later.
  platform::FakeClock clock;
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  tk::Toolkit tk{display, poller};
  FakeContents contents;
  ScreenColours colours;
  WindowLayout layout{tk, contents, colours};
};

}  // namespace qx::screen
