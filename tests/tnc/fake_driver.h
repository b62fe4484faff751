// A driver that answers from a script of bytes and records what it got.
#pragma once

#include <deque>
#include <string>

#include "tnc/port_record.h"

namespace qx::tnc::testing {

class ScriptedDriver : public TfpcxDriver {
 public:
  bool Status() override { return !input.empty(); }
  std::uint8_t Read() override {
    if (input.empty()) return 0;
    const std::uint8_t b = input.front();
    input.pop_front();
    return b;
  }
  void Write(std::uint8_t b) override { written.push_back(static_cast<char>(b)); }
  void Feed(const std::string& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }

  std::deque<std::uint8_t> input;
  std::string written;
};

}  // namespace qx::tnc::testing
