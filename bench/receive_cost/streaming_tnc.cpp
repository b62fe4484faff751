/*
 * Plays the TNC's side of a host-mode conversation from memory. The station's bytes enter through
 * Write, which collects one frame and hands it to Frame; the reply is queued in output_ by Text or
 * Data and leaves byte by byte through Read. A connect request on the streaming channel has to
 * come first: the next G then yields the link status once, and later ones yield slices of a text
 * built in the constructor.
 */
#include "bench/receive_cost/streaming_tnc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qx::bench {

namespace {

constexpr std::size_t kFrame = 256;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

StreamingTnc::StreamingTnc(int channel, std::string call) : channel_(channel), call_(std::move(call)) {
  // Lines of ordinary text of varying length, each ended by CR.
  const char* const words[] = {"the", "mailbox", "has", "new", "bulletins", "for", "all", "stations", "on", "2 m",
                               "packet", "please", "check", "your", "messages", "and", "73", "de", "DB0FAK"};
  for (int n = 0; n < 2000; ++n) {
    char head[16];
    std::snprintf(head, sizeof head, "%05d ", n);
    std::string line = head;
    for (int w = n; line.size() < 30 + static_cast<std::size_t>(n % 48); ++w)
      line += std::string(words[w % std::size(words)]) + " ";
    line.back() = '\r';
    text_ += line;
  }
}

std::uint8_t StreamingTnc::Read() {
  if (out_ >= output_.size()) return 0;
  const auto b = static_cast<std::uint8_t>(output_[out_++]);
  if (out_ == output_.size()) {
    output_.clear();
    out_ = 0;
  }
  return b;
}

void StreamingTnc::Write(std::uint8_t b) {
  frame_.push_back(static_cast<char>(b));
  if (frame_.size() < 3) return;
  // The length byte holds the body's length less one: 0 means 1 byte, 255 means 256. A body is
  // therefore never empty, and Frame can look at its first character.
  const std::size_t length = static_cast<std::uint8_t>(frame_[2]) + 1u;
  if (frame_.size() < 3 + length) return;
  const int channel = static_cast<std::uint8_t>(frame_[0]);
  const bool command = frame_[1] != 0;
  const std::string body = frame_.substr(3);
  frame_.clear();
  Frame(channel, command, body);
}

void StreamingTnc::Text(int channel, std::uint8_t code, const std::string& text) {
  output_.push_back(static_cast<char>(channel));
  output_.push_back(static_cast<char>(code));
  if (code == 0) return;
  output_ += text;
  output_.push_back('\0');
}

void StreamingTnc::Data(int channel) {
  output_.push_back(static_cast<char>(channel));
  output_.push_back(7);
  output_.push_back(static_cast<char>(kFrame - 1));
  for (std::size_t n = 0; n < kFrame; ++n) {
    output_.push_back(text_[at_]);
    // The position carries over to the next frame, so a line may be split between two frames.
    at_ = (at_ + 1) % text_.size();
  }
  delivered_ += kFrame;
}

void StreamingTnc::Frame(int channel, bool command, const std::string& body) {
  const bool streams = channel == channel_;
  const bool connected = streams && connectAsked_;
  if (!command) {
    Text(channel, 0, "");
    return;
  }
  const std::string upper = Upper(body);
  // The word ends at a blank or digit: "C DB0FAK" gives C but is not bare, so it connects, while a
  // lone "C" asks for the connected call.
  const std::string word = upper.substr(0, upper.find_first_of(" 0123456789"));
  const bool bare = body.size() == word.size();
  if (upper[0] == 'G') {
    if (connected && !reported_) {
      reported_ = true;
      std::string status = "(";
      status.append(std::to_string(channel)).append(") CONNECTED to ").append(call_);
      Text(channel, 3, status);
    } else if (connected && streaming_) {
      Data(channel);
    } else {
      Text(channel, 0, "");
    }
  } else if (word == "C" && bare && channel > 0) {
    Text(channel, 1, connected ? call_ : "CHANNEL NOT CONNECTED");
  } else if (word == "C" && streams) {
    connectAsked_ = true;
    Text(channel, 0, "");
  } else if (word == "L") {
    Text(channel, 1, channel == 0 ? "0 0" : connected ? "0 0 0 0 0 4" : "0 0 0 0 0 0");
  } else if (word == "@S") {
    Text(channel, 1, connected ? "4" : "0");
  } else if (word == "@B") {
    Text(channel, 1, "2000");
  } else if (word == "I" && bare) {
    Text(channel, 1, "DL1QX");
  } else if (word == "V") {
    Text(channel, 1, "streaming TNC of the benchmark");
  } else {
    Text(channel, 0, "");
  }
}

}  // namespace qx::bench
