#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace qx {

namespace {

FatalScreenWriter& Writer() {
  static FatalScreenWriter writer;
  return writer;
}

void WriteToStandardError(std::string_view text) {
  // The text may carry names from files and the command line.
  std::string line = cp437::ToUtf8Shown(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

bool& Throws() {
  static bool throws = false;
  return throws;
}

}  // namespace

void SetFatalScreenWriter(FatalScreenWriter writer) { Writer() = std::move(writer); }
void SetFatalThrows(bool throws) { Throws() = throws; }

void Fatal(std::string_view text) {
  if (Throws()) throw FatalStop{std::string(text)};
  // A writer (or an exit handler) that fails fatally itself must not loop or
  // run the exit handlers a second time; the first text is the cause.
  static bool inFatal = false;
  static std::string first;
  if (inFatal) {
    WriteToStandardError(first);
    std::_Exit(1);
  }
  inFatal = true;
  first = text;
  bool shown = false;
  if (Writer()) {
    try {
      Writer()(text);
      shown = true;
    } catch (...) {
    }
  }
  if (!shown) WriteToStandardError(text);
  std::exit(1);
}

}  // namespace qx
