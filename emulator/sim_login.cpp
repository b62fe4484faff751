/*
 * Takes a caller through the login one line at a time: the right command brings a challenge, and
 * the next line either matches the stored answer or ends in kFailed, with no second try.
 */
#include "emulator/sim_login.h"

#include <utility>

namespace qx::emulator {

namespace {

constexpr int kAsked = 5;

}  // namespace

PasswordLogin::PasswordLogin(std::string call, std::string key, std::string command, std::uint32_t* random)
    : call_(std::move(call)), key_(std::move(key)), command_(std::move(command)), random_(random) {}

std::string PasswordLogin::FirstPrompt() const { return call_ + "> Login: \r"; }

std::string PasswordLogin::Line(const std::string& line) {
  switch (state_) {
    case State::kCommand: {
      if (line != command_ || key_.empty()) return "Please log in first.\r" + FirstPrompt();
      std::string ask = call_ + ">";
      answer_.clear();
      for (int i = 0; i < kAsked; ++i) {
        *random_ = *random_ * 1103515245u + 12345u;
        // An index from 0 is shown as a position from 1, so index 2 asks for 3. An empty key was
        // refused above, or this would divide by zero.
        const std::size_t at = (*random_ >> 16) % key_.size();
        ask += " " + std::to_string(at + 1);
        answer_.push_back(key_[at]);
      }
      state_ = State::kAnswer;
      return ask + "\r";
    }
    case State::kAnswer:
      state_ = line == answer_ ? State::kIn : State::kFailed;
      return state_ == State::kIn ? "Login OK, welcome.\r" : "Login failed.\r";
    default:
      return "";
  }
}

std::uint32_t LoginSeed(const std::string& call) {
  std::uint32_t h = 2166136261u;
  for (char c : call) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace qx::emulator
