#include "toolkit/key_reports.h"

#include <algorithm>
#include <array>

namespace qx::tk {
namespace {

// kitty: report Esc, Alt and Ctrl keys as CSI u ("disambiguate", flag 1).
constexpr std::string_view kKittyPush = "\033[>1u";
constexpr std::string_view kKittyPop = "\033[<u";
constexpr std::string_view kModifyOtherKeysReset = "\033[>4m";

struct Answer {
  char lead;
  std::array<int, 2> params;
  int count;
  char final;
};

// One answer at `s` (which begins with ESC [): its length, or 0 when it is
// unfinished or no answer of the kind asked for.
std::size_t ParseAnswer(std::string_view s, Answer& a) {
  if (s.size() < 4 || (s[2] != '?' && s[2] != '>')) return 0;
  a = Answer{s[2], {0, 0}, 0, 0};
  bool digits = false;
  for (std::size_t i = 3; i < s.size() && i < 64; ++i) {
    const char ch = s[i];
    if (ch >= '0' && ch <= '9') {
      if (a.count < 2) {
        int& p = a.params[static_cast<std::size_t>(a.count)];
        p = std::min(p * 10 + (ch - '0'), 99999);
      }
      digits = true;
    } else if (ch == ';') {
      ++a.count;
      digits = false;
    } else if (ch >= 0x40 && ch <= 0x7E) {
      if (digits || a.count > 0) ++a.count;
      a.final = ch;
      return i + 1;
    } else {
      return 0;
    }
  }
  return 0;
}

// Notes an answer; false when it is none of ours.
bool Note(const Answer& a, TerminalAnswers& answers) {
  if (a.lead == '?' && a.final == 'u') {
    answers.kittyKeys = true;
    return true;
  }
  if (a.lead == '?' && a.final == 'c') {
    answers.attributes = true;
    return true;
  }
  if (a.lead == '>' && a.final == 'm' && a.count >= 1 && a.params[0] == 4) {
    answers.modifyOtherKeys = a.count >= 2 ? a.params[1] : 0;
    return true;
  }
  return false;
}

}  // namespace

void TakeAnswers(std::string& bytes, TerminalAnswers& answers) {
  std::size_t at = 0;
  while ((at = bytes.find("\033[", at)) != std::string::npos) {
    Answer a;
    const std::size_t len = ParseAnswer(std::string_view(bytes).substr(at), a);
    if (len != 0 && Note(a, answers)) {
      bytes.erase(at, len);
    } else {
      at += 2;
    }
  }
}

std::string KeyReports::Answered(const TerminalAnswers& answers) {
  std::string out;
  if (answers.kittyKeys && !kittyPushed_) {
    out += kKittyPush;
    kittyPushed_ = true;
  }
  altReported_ = kittyPushed_ || answers.modifyOtherKeys >= 2;
  return out;
}

std::string KeyReports::End() const {
  std::string out;
  if (kittyPushed_) out += kKittyPop;
  out += kModifyOtherKeysReset;
  return out;
}

}  // namespace qx::tk
