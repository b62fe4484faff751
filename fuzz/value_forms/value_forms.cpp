// The value forms of the settings file: any text must split into words that
// join back to a text giving the same words, and masks and flag digits must
// survive being written and read again.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/value_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> words = qx::SplitWords(value);
  for (const std::string& w : words)
    if (w.empty() || w.find(' ') != std::string::npos) std::abort();
  const std::optional<std::string> joined = qx::JoinWords(words);
  if (!joined || qx::SplitWords(*joined) != words) std::abort();
  for (std::size_t n = 0; n <= words.size(); ++n) {
    const std::string rest = qx::RestFromWord(value, n);
    const std::vector<std::string> tail(words.begin() + static_cast<std::ptrdiff_t>(n), words.end());
    if (qx::SplitWords(rest) != tail || (n < words.size() && rest.rfind(words[n], 0) != 0)) std::abort();
    if (qx::Word(words, n) != (n < words.size() ? words[n] : "")) std::abort();
  }
  // A rest of line as the last word: the text reads back as the same words.
  if (!words.empty()) {
    std::vector<std::string> withRest(words.begin(), words.end() - 1);
    withRest.push_back(qx::RestFromWord(value, words.size() - 1));
    const std::optional<std::string> line = qx::JoinWords(withRest, true);
    if (!line || qx::SplitWords(*line) != words) std::abort();
  }

  const std::uint16_t mask = qx::ParseHexMask(value);
  if (qx::ParseHexMask(qx::FormatHexMask(mask)) != mask) std::abort();

  const std::uint32_t flags = qx::ParseDigitFlags(value);
  if (qx::ParseDigitFlags(qx::FormatDigitFlags(flags, 32)) != flags) std::abort();
  if (qx::FormatDigitFlags(flags, 8).size() != 8) std::abort();

  for (const std::string& w : words) {
    const std::string call = qx::AutoSpyCall(w);
    if (call.size() > 6 || call.find('-') != std::string::npos) std::abort();
  }
  return 0;
}
