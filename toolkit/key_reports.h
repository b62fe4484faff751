// The key reports the station asks a terminal for, so that Esc and the Alt
// keys never depend on timing: kitty's keyboard protocol where the terminal
// answers its question (CSI ? u), and xterm's modifyOtherKeys at level 2,
// which xterm (and tmux with extended-keys on) honour. The start sends the
// questions with the primary device attributes last, which every terminal
// answers, so the answers are in when that one is; the end undoes what the
// start switched on.
#pragma once

#include <string>
#include <string_view>

namespace qx::tk {

// What a terminal answered to the start's questions.
struct TerminalAnswers {
  bool kittyKeys = false;    // CSI ? flags u
  int modifyOtherKeys = -1;  // CSI > 4 ; level m, -1 when not answered
  bool attributes = false;   // CSI ? ... c: no more answers to wait for
};

// Takes the complete answers out of what the terminal sent and notes them;
// everything else (keys typed meanwhile, half an answer) stays in order.
void TakeAnswers(std::string& bytes, TerminalAnswers& answers);

class KeyReports {
 public:
  // Switches modifyOtherKeys on and asks the questions.
  static constexpr std::string_view kStart = "\033[>4;2m\033[?4m\033[?u\033[c";

  // What to send once the answers are in (or their time is up): the push
  // of kitty's flags when the terminal knows them.
  std::string Answered(const TerminalAnswers& answers);
  // Whether Alt keys now come in a form of their own.
  bool AltReported() const { return altReported_; }
  // Undoes the start: kitty's flags popped (only when pushed) and
  // modifyOtherKeys back to the terminal's own setting.
  std::string End() const;

 private:
  bool kittyPushed_ = false;
  bool altReported_ = false;
};

}  // namespace qx::tk
