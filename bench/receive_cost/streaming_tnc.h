// A host-mode TNC behind the TFPCX driver's three functions that always has
// data: once a channel is told to connect it reports the link, and every "G"
// on it is answered with a full information frame of text lines. There is no
// AX.25 link, radio or timer behind it, so the station's own cost is all
// that is measured. Everything else is answered as a TNC would, briefly.
#pragma once

#include <cstdint>
#include <string>

#include "tnc/port_record.h"

namespace qx::bench {

class StreamingTnc : public tnc::TfpcxDriver {
 public:
  // `channel`: the TNC channel that streams; `call` the station it
  // reports as connected.
  StreamingTnc(int channel, std::string call);

  bool Status() override { return out_ < output_.size(); }
  std::uint8_t Read() override;
  void Write(std::uint8_t b) override;

  // Bytes of information handed out so far.
  std::uint64_t Delivered() const { return delivered_; }
  // Pauses the stream ("G" answers nothing) while false.
  void SetStreaming(bool on) { streaming_ = on; }

 private:
  void Frame(int channel, bool command, const std::string& body);
  void Text(int channel, std::uint8_t code, const std::string& text);
  void Data(int channel);

  int channel_;
  std::string call_;
  bool connectAsked_ = false;
  bool reported_ = false;
  bool streaming_ = true;
  // The lines to hand out, round and round.
  std::string text_;
  std::size_t at_ = 0;
  std::uint64_t delivered_ = 0;
  // The frame coming in: channel, kind, length, body.
  std::string frame_;
  std::string output_;
  std::size_t out_ = 0;
};

}  // namespace qx::bench
