/*
 * Turns script lines into compiled lines, each with a keyword and operands cut to fixed widths.
 * CompileLine finds the keyword by its prefix in a table and hands the rest of the line to that
 * entry's parser; a line without a keyword becomes plain text, so nothing is reported as an error.
 * CompileScript does this line by line and then resolves the jumps, which needs the complete list
 * since a label may come after its jump.
 */
#include "channel/script/script_compiler.h"

#include <array>

#include "platform/cp437.h"

namespace qx::channel {
namespace {

constexpr std::size_t kTextWidth = 80;
constexpr std::size_t kConditionWidth = 40;
constexpr std::size_t kShowWidth = 8;
constexpr std::size_t kCommandWidth = 80;
constexpr std::size_t kNameWidth = 2;
constexpr std::size_t kValueWidth = 80;
constexpr std::size_t kLabelWidth = 25;
constexpr std::size_t kRangeWidth = 10;
constexpr std::size_t kChannelWidth = 10;

using Parse = void (*)(std::string_view operand, CompiledLine& line);

void NoOperand(std::string_view, CompiledLine&) {}

template <std::size_t Width>
void Operand(std::string_view operand, CompiledLine& line) {
  line.first = cp437::Cut(operand, Width);
}

// Serves both the label line and &GOTO, so the two names go through the same trimming, cutting and
// upper case and can be compared directly. Names alike in their first 25 characters are one label.
void Label(std::string_view operand, CompiledLine& line) {
  // Blanks at the end of a label line are easily typed and never meant.
  while (!operand.empty() && operand.back() == ' ') operand.remove_suffix(1);
  line.first = cp437::UpCase(cp437::Cut(operand, kLabelWidth));
}

void Condition(std::string_view operand, CompiledLine& line) {
  static constexpr std::string_view kOperators = "=!<>";
  // The first operator character splits the operand: A=B<C gives A, code 1 and B<C. The codes
  // follow the order in kOperators, from 1 for = to 4 for >, so reordering that string changes
  // them. Blanks around the operator stay.
  const std::size_t at = operand.find_first_of(kOperators);
  if (at == std::string_view::npos) {
    line.first = cp437::Cut(operand, kConditionWidth);
    line.condition = kNoOperator;
    return;
  }
  line.first = cp437::Cut(operand.substr(0, at), kConditionWidth);
  line.condition = static_cast<std::uint8_t>(kOperators.find(operand[at]) + 1);
  line.second = cp437::Cut(operand.substr(at + 1), kConditionWidth);
}

void NameAndValue(std::string_view operand, CompiledLine& line) {
  // Only the first blank separates; further ones belong to the value. The value starts after the
  // whole word even where the name is cut: "ABC x" gives AB and x.
  const std::size_t blank = operand.find(' ');
  const std::string_view word = operand.substr(0, blank);
  line.first = cp437::Cut(word, kNameWidth);
  if (blank != std::string_view::npos) line.second = cp437::Cut(operand.substr(blank + 1), kValueWidth);
}

void Range(std::string_view operand, CompiledLine& line) {
  // 1-10 gives both ends; without a dash the whole operand goes to first and second is not set.
  const std::size_t dash = operand.find('-');
  line.first = cp437::Cut(operand.substr(0, dash), kRangeWidth);
  if (dash != std::string_view::npos) line.second = cp437::Cut(operand.substr(dash + 1), kRangeWidth);
}

void AutoRet(std::string_view operand, CompiledLine& line) {
  const std::string word = cp437::UpCase(operand);
  line.flag = word == "1" || word == "ON";
}

void LevelCharacter(std::string_view operand, CompiledLine& line) { line.first = cp437::Cut(operand, 1); }

struct KeywordEntry {
  std::string_view text;
  Keyword keyword;
  Parse parse;
};

// The first entry whose text begins the line wins.
constexpr std::array<KeywordEntry, 23> kKeywords{{
    {"&IF ", Keyword::kIf, Condition},
    {"&ELSE", Keyword::kElse, NoOperand},
    {"&ENDIF", Keyword::kEndIf, NoOperand},
    {"&SHOW ", Keyword::kShow, Operand<kShowWidth>},
    {"&TNC ", Keyword::kTnc, Operand<kCommandWidth>},
    {"&SET ", Keyword::kSet, NameAndValue},
    {"&CMD ", Keyword::kCmd, NameAndValue},
    {"&LIST ", Keyword::kList, NameAndValue},
    {"&ENDLIST", Keyword::kEndList, NoOperand},
    {"&NEXTLIST", Keyword::kNextList, NoOperand},
    {"&FLUSH", Keyword::kFlush, NoOperand},
    {"&GOTO ", Keyword::kGoto, Label},
    {":", Keyword::kLabel, Label},
    {"&INPUT", Keyword::kInput, NoOperand},
    {"&EXEC ", Keyword::kExec, Operand<kCommandWidth>},
    {"&REPEAT ", Keyword::kRepeat, Range},
    {"&ENDREP", Keyword::kEndRep, NoOperand},
    {"&EXIT", Keyword::kExit, NoOperand},
    {"&MACROCH ", Keyword::kMacroCh, Operand<kChannelWidth>},
    {"&SENDCH ", Keyword::kSendCh, Operand<kChannelWidth>},
    {"&AUTORET ", Keyword::kAutoRet, AutoRet},
    {"&LEVEL ", Keyword::kLevel, LevelCharacter},
    {"&WAITPW", Keyword::kWaitPw, NoOperand},
}};

}  // namespace

CompiledLine CompileLine(std::string_view text) {
  CompiledLine line;
  text = text.substr(0, std::min(text.size(), kMaxScriptLineLength));
  for (const KeywordEntry& k : kKeywords) {
    // The comparison respects case, and a blank at the end of the table text is part of the match,
    // so "&IF" alone is plain text.
    if (text.substr(0, k.text.size()) != k.text) continue;
    line.keyword = k.keyword;
    k.parse(text.substr(k.text.size()), line);
    return line;
  }
  line.first = cp437::Cut(text, kTextWidth);
  return line;
}

CompiledScript CompileScript(const std::vector<std::string>& lines) {
  CompiledScript script;
  const std::size_t count = std::min(lines.size(), kMaxScriptLines);
  script.lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) script.lines.push_back(CompileLine(lines[i]));
  // In file order, so that a later label of the same name wins.
  for (int n = 1; n <= script.LineCount(); ++n) {
    if (script.Line(n).keyword != Keyword::kLabel) continue;
    for (CompiledLine& line : script.lines) {
      // A jump without a matching label keeps the target it was built with. Targets count lines
      // from 1.
      if (line.keyword == Keyword::kGoto && line.first == script.Line(n).first) line.target = n;
    }
  }
  return script;
}

}  // namespace qx::channel
