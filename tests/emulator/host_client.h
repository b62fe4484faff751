// Test side of the host line: frames out, one parsed answer back.
#pragma once

#include <string>

#include "emulator/tnc.h"
#include "gtest/gtest.h"

namespace qx::emulator::testing {

struct HostAnswer {
  int channel = -1;
  int code = -1;
  std::string text;  // codes 1..5, and the data of 6 and 7 as characters
  bool complete = false;
};

// Parses one answer from the front of `bytes`; removes what it used.
inline HostAnswer ParseAnswer(Bytes* bytes) {
  HostAnswer a;
  std::size_t i = 0;
  if (bytes->size() < 2) return a;
  a.channel = (*bytes)[0];
  a.code = (*bytes)[1];
  i = 2;
  if (a.code >= 1 && a.code <= 5) {
    while (i < bytes->size() && (*bytes)[i] != 0) a.text.push_back(static_cast<char>((*bytes)[i++]));
    if (i >= bytes->size()) return a;
    ++i;
  } else if (a.code == 6 || a.code == 7) {
    if (i >= bytes->size()) return a;
    std::size_t n = (*bytes)[i++] + 1u;
    if (bytes->size() - i < n) return a;
    a.text.assign(bytes->begin() + static_cast<long>(i), bytes->begin() + static_cast<long>(i + n));
    i += n;
  }
  a.complete = true;
  bytes->erase(bytes->begin(), bytes->begin() + static_cast<long>(i));
  return a;
}

class HostClient {
 public:
  explicit HostClient(Tnc& tnc) : tnc_(tnc) {}

  void EnterHost() {
    tnc_.Input("\x1bJHOST1\r");
    tnc_.TakeOutput();
  }

  HostAnswer Command(int channel, const std::string& text) {
    Bytes frame{static_cast<std::uint8_t>(channel), 1, static_cast<std::uint8_t>(text.size() - 1)};
    frame.insert(frame.end(), text.begin(), text.end());
    return Exchange(frame);
  }

  HostAnswer Data(int channel, const std::string& data) {
    Bytes frame{static_cast<std::uint8_t>(channel), 0, static_cast<std::uint8_t>(data.size() - 1)};
    frame.insert(frame.end(), data.begin(), data.end());
    return Exchange(frame);
  }

  HostAnswer Exchange(const Bytes& frame) {
    tnc_.Input(frame.data(), frame.size());
    Bytes out = tnc_.TakeOutput();
    HostAnswer a = ParseAnswer(&out);
    EXPECT_TRUE(a.complete) << "incomplete answer";
    EXPECT_TRUE(out.empty()) << "more than one answer to one frame";
    return a;
  }

  // Everything G returns on a channel until it answers code 0.
  std::vector<HostAnswer> Drain(int channel) {
    std::vector<HostAnswer> items;
    for (int i = 0; i < 10000; ++i) {
      HostAnswer a = Command(channel, "G");
      if (a.code == 0) break;
      items.push_back(a);
    }
    return items;
  }

 private:
  Tnc& tnc_;
};

}  // namespace qx::emulator::testing
