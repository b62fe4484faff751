// The state of the script that runs now, shared by the interpreter and the
// tables of &SET, &CMD and &LIST.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/channel_record.h"
#include "channel/script/script_compiler.h"
#include "channel/variables/text_variables.h"

namespace qx::channel {

struct ScriptRun {
  explicit ScriptRun(ChannelRecord& channel) : own(channel), macro(&channel), send(&channel) {}

  ChannelRecord& own;     // the channel the script runs on
  ChannelRecord* macro;   // whose fields the variables read and &TNC uses
  ChannelRecord* send;    // where text lines go
  std::string name;       // the script file's path
  CompiledScript script;
  int line = 1;           // the line being run
  bool autoret = true;
  int listStart = 0;      // 0: no list runs
  int loopStart = 0;      // 0: no loop runs
  std::int32_t loopFrom = 0, loopTo = 0, counter = 0;
  int resumeLine = 0;     // an &SHOW's line, where its script goes on
  bool switched = false;  // &SHOW or &LEVEL named the next file
  bool tncUsed = false;
  int steps = 0;
  std::size_t textSent = 0;

  VariableContext Context() const { return {macro, &own.scriptVariables, &own.commandArguments}; }
  std::string Expand(std::string_view text, ExpandFor mode = ExpandFor::kUse) const {
    return channel::Expand(text, Context(), mode);
  }
  std::string& Variable(int n) { return own.scriptVariables[static_cast<std::size_t>(n)]; }
  void Error(int n) const;
};

// NumberOf held to the 32 bits of the station's numbers.
std::int32_t NumberValue(std::string_view text);

// The tables of &SET and &CMD, by the operand's name.
void SetVariable(ScriptRun& run, std::string_view name, std::string_view value);
void StationCommand(ScriptRun& run, std::string_view name, std::string_view value);

// The entries of a list: the variables of each, in order, and what the
// variables hold once the entries are exhausted.
struct ListEntries {
  std::vector<ScriptVariables> entries;
  ScriptVariables after;
};
ListEntries ListProducer(ScriptRun& run, char kind, std::string_view argument);

}  // namespace qx::channel
