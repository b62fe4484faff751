// The password login of a simulated mailbox, the key-file challenge callers
// answer from their key file: the mailbox asks for the login command, then
// for the characters of the key at five positions it names.
//
//   DB0PW> Login:          the first prompt, on connect
//   PW                     the caller's login command
//   DB0PW> 3 11 7 1 5      the number prompt and the positions (from 1)
//   cxgas                  the caller's answer: those characters of the key
//   Login OK, welcome.     or "Login failed." and the link ends
#pragma once

#include <cstdint>
#include <string>

namespace qx::emulator {

class PasswordLogin {
 public:
  enum class State { kCommand, kAnswer, kIn, kFailed };

  // `random` is shared by a station's sessions, so that every challenge
  // asks for other positions and runs still repeat.
  PasswordLogin(std::string call, std::string key, std::string command, std::uint32_t* random);

  // The line a caller gets on connect, CR included.
  std::string FirstPrompt() const;
  // One line from the caller before the login is through: what to answer.
  std::string Line(const std::string& line);
  State state() const { return state_; }

 private:
  std::string call_;
  std::string key_;
  std::string command_;
  std::uint32_t* random_;
  State state_ = State::kCommand;
  std::string answer_;
};

// The first value of a station's sequence of positions.
std::uint32_t LoginSeed(const std::string& call);

}  // namespace qx::emulator
