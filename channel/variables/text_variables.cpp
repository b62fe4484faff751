// The scanner of the text codes: finds each code, asks the variable table
// for its value and writes the value in the code's form.
#include "channel/variables/text_variables.h"

#include <algorithm>
#include <cstdint>

#include "channel/variables/variable_table.h"

namespace qx::channel {
namespace {

bool IsMarker(char c) { return c == '%' || c == '#' || c == '$' || c == '@'; }
// The markers that continue a run begun by "#", "$" or "@".
bool IsFieldMarker(char c) { return c == '#' || c == '$' || c == '@'; }

class Writer {
 public:
  explicit Writer(ExpandFor mode) : escape_(mode == ExpandFor::kAnotherPass) { out_.reserve(2 * kExpandMax); }

  bool Full() const { return out_.size() >= kExpandMax; }

  // Text that must read as itself: for another pass every marker in it is
  // followed by the escape ".".
  void Plain(std::string_view text) {
    for (char c : text) {
      out_.push_back(c);
      if (escape_ && IsMarker(c)) out_.push_back('.');
    }
  }
  void Plain(char c) { Plain(std::string_view(&c, 1)); }

  std::string Take() {
    if (out_.size() > kExpandMax) out_.resize(kExpandMax);
    return std::move(out_);
  }

 private:
  bool escape_;
  std::string out_;
};

// The value left-aligned (cut) or right-aligned (keeping its first
// characters) in `width` columns.
std::string Field(const std::string& value, std::size_t width, bool right) {
  if (value.size() >= width) return value.substr(0, width);
  const std::string pad(width - value.size(), ' ');
  return right ? pad + value : value + pad;
}

// A bar `width` wide showing the value as a percentage.
std::string Bar(const std::string& value, std::size_t width, char full, char empty) {
  const std::int64_t v = std::clamp<std::int64_t>(variables::NumberOf(value), 0, 100);
  const auto w = static_cast<std::int64_t>(width);
  // (width + 1) * v / 100 to the nearest whole number, less one.
  const std::int64_t filled = std::clamp<std::int64_t>(((w + 1) * v * 2 + 100) / 200 - 1, 0, w);
  const auto f = static_cast<std::size_t>(filled);
  return std::string(f, full) + std::string(width - f, empty);
}

}  // namespace

std::string Expand(std::string_view text, const VariableContext& context, ExpandFor mode) {
  // A text holds at most 255 characters.
  text = text.substr(0, kExpandMax);
  Writer out(mode);
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && !out.Full()) {
    const char marker = text[i];
    if (!IsMarker(marker)) {
      out.Plain(marker);
      ++i;
      continue;
    }
    // The marker run: "%" alone, or "#", "$", "@" with every marker of those
    // three that follows.
    std::size_t run = 1;
    if (marker != '%') {
      while (i + run < n && IsFieldMarker(text[i + run])) ++run;
    }
    // Markers that end the text (a marker in the last position) stay.
    if (i + run == n) {
      out.Plain(text.substr(i));
      break;
    }
    const char letter = text[i + run];
    std::size_t next = i + run + 1;  // after the letter
    // The escape: the "." goes, the markers stay, and scanning goes on with
    // the character after the ".".
    if (letter == '.') {
      out.Plain(text.substr(i, run));
      i = next;
      continue;
    }
    // A bar needs its two characters after the letter; without them at the
    // end of the text the code stays as it is written (and is not looked up).
    if (marker == '@' && next + 2 > n) {
      out.Plain(text.substr(i));
      break;
    }
    variables::Code code{context};
    if (variables::TakesSelector(letter) && next < n) {
      code.selector = text[next];
      code.hasSelector = true;
    }
    const std::string value = variables::Value(letter, code);
    if (code.hasSelector && !code.keepSelector) ++next;

    // The width of a field: the markers and the letter.
    const std::size_t width = run + 1;
    switch (marker) {
      case '%': out.Plain(value); break;
      case '#': out.Plain(Field(value, width, false)); break;
      case '$': out.Plain(Field(value, width, true)); break;
      default:
        // The bar: its full and its empty character follow; a bar that
        // lacks them at the end of the text stays as it is written.
        if (next + 2 > n) {
          out.Plain(text.substr(i));
          next = n;
          break;
        }
        out.Plain(Bar(value, width + 2, text[next], text[next + 1]));
        next += 2;
        break;
    }
    // An inserted value is never scanned again.
    i = next;
  }
  return out.Take();
}

}  // namespace qx::channel
