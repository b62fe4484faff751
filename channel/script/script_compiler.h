// Scripts as the interpreter holds them: every line of the file read and
// compiled before the first runs, keyword lines with their operands taken
// apart, labels resolved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::channel {

enum class Keyword : std::uint8_t {
  kText = 0,
  kIf,
  kElse,
  kEndIf,
  kShow,
  kTnc,
  kSet,
  kCmd,
  kList,
  kEndList,
  kNextList,
  kFlush,
  kGoto,
  kLabel,
  kInput,
  kExec,
  kRepeat,
  kEndRep,
  kExit,
  kMacroCh,
  kSendCh,
  kAutoRet,
  kLevel,
  kWaitPw,
};

// Conditions of &IF: the operator's place in "=!<>"; 0 when there is none.
enum Condition : std::uint8_t { kNoOperator = 0, kEqual, kNotEqual, kLess, kGreater };

struct CompiledLine {
  Keyword keyword = Keyword::kText;
  // Text lines: the text. &IF: the left operand; &SET, &CMD, &LIST: the
  // name; &REPEAT: the start; any other keyword: its operand.
  std::string first;
  // &IF: the right operand; &SET, &CMD, &LIST: the value; &REPEAT: the end.
  std::string second;
  std::uint8_t condition = kNoOperator;  // &IF
  bool flag = false;                     // &AUTORET
  int target = 0;                        // &GOTO: the label's line, 0 when none
};

// At most 255 lines run; line numbers count from 1.
constexpr std::size_t kMaxScriptLines = 255;
constexpr std::size_t kMaxScriptLineLength = 255;

struct CompiledScript {
  std::vector<CompiledLine> lines;  // lines[0] is line 1

  int LineCount() const { return static_cast<int>(lines.size()); }
  const CompiledLine& Line(int n) const { return lines[static_cast<std::size_t>(n - 1)]; }
};

CompiledLine CompileLine(std::string_view text);
// The lines of a file in order; lines past the 255th are dropped.
CompiledScript CompileScript(const std::vector<std::string>& lines);

}  // namespace qx::channel
