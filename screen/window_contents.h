// What the windows need of the buffers they show. The station fills it
// from its channel table, port buffers, spy slots and special buffers; the
// windows find a buffer by its content code and hand it keys, activation
// and clearing through here, so they need no channel type of their own.
#pragma once

#include <cstdint>
#include <string>

namespace qx::channel {
class DisplayBuffer;
}

namespace qx::tk {
class FramedWindow;
class ListView;
}

namespace qx::screen {

// What the channel bar shows of a channel besides its buffer flags.
struct ChannelFacts {
  std::string name;        // the connected user's name, empty when unknown
  std::string remoteCall;  // empty when not connected
  bool receiveHold = false;
};

class WindowContents {
 public:
  virtual ~WindowContents() = default;

  virtual int ChannelCount() const = 0;
  virtual int PortCount() const = 0;
  // The buffer a content code names (channels 1.., spy 51..60, ports
  // 101.., 201, 202, 203, 205, 211, 250), nullptr when there is none.
  virtual channel::DisplayBuffer* Buffer(int code) = 0;

  virtual ChannelFacts Channel(int /*k*/) const { return {}; }
  // Whether spy slot n (1..10) follows a pair of stations.
  virtual bool SpyActive(int /*n*/) const { return false; }

  // The buffer's own operations. Activate refreshes its title (it came
  // into a window, or the screen is drawn again for the focused window);
  // DrawFrame writes its title and status into the frame of the window
  // that shows it; HandleKey gets every key the window does not use.
  virtual void Activate(channel::DisplayBuffer& /*buffer*/, tk::FramedWindow& /*window*/, bool /*focused*/) {}
  virtual void DrawFrame(channel::DisplayBuffer& /*buffer*/, tk::FramedWindow& /*window*/, bool /*focused*/) {}
  virtual void HandleKey(channel::DisplayBuffer& /*buffer*/, int /*code*/) {}
  // The notepad places its own view (its cursor stays in sight) before the
  // lines are drawn, and in the focused window puts the screen cursor on
  // its cursor.
  virtual void PlaceView(channel::DisplayBuffer& /*buffer*/, tk::ListView& /*view*/, bool /*focused*/) {}
  virtual void Clear(channel::DisplayBuffer& buffer);
};

}  // namespace qx::screen
