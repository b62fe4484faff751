#include <cstddef>
#include <string>
#include <string_view>

#include "messages/message_catalog.h"
#include "platform/cp437.h"

namespace qx {
namespace {

// The argument a placeholder's character selects: a hexadecimal digit 1..F;
// "0" and anything else select argument 1.
int ArgumentNumber(char x) {
  if (x >= '1' && x <= '9') return x - '0';
  if (x >= 'A' && x <= 'F') return x - 'A' + 10;
  if (x >= 'a' && x <= 'f') return x - 'a' + 10;
  return 1;
}

// Argument k (from 1) of texts joined by "|"; empty when there are fewer.
std::string_view Argument(std::string_view arguments, int k) {
  std::size_t start = 0;
  for (int i = 1; i < k; ++i) {
    const std::size_t bar = arguments.find('|', start);
    if (bar == std::string_view::npos) return {};
    start = bar + 1;
  }
  const std::size_t end = arguments.find('|', start);
  return arguments.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

std::string Fill(std::string_view templ, std::string_view arguments) {
  std::string out;
  std::size_t i = 0;
  // The last character is never a placeholder: there is nothing after it.
  while (i + 1 < templ.size() && out.size() < cp437::kMaxString) {
    const char c = templ[i];
    if (c == '%') {
      out += Argument(arguments, ArgumentNumber(templ[i + 1]));
      i += 2;
    } else if (c == '#') {
      std::size_t end = i;
      while (end < templ.size() && templ[end] == '#') ++end;
      if (end == templ.size()) break;  // a run at the end has no argument digit
      const std::size_t run = end - i;
      std::string_view value = Argument(arguments, ArgumentNumber(templ[end]));
      if (value.size() > run) value = value.substr(0, run);
      out += value;
      out.append(run - value.size(), ' ');
      i = end + 1;
    } else {
      out += c;
      ++i;
    }
  }
  if (i < templ.size()) out += templ.substr(i);
  return cp437::Cut(out);
}

}  // namespace qx
