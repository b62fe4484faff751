#include "tools/spkplay/sample_player.h"

#include <algorithm>

namespace qx::spkplay {
namespace {

constexpr std::int16_t kConeOut = 16000;
// Time is counted in units of 1/(rate * 1000) s: a sample lasts 1000 units
// and a loop turn a whole number of them.
constexpr std::uint64_t kUnitsPerSample = 1000;
constexpr std::uint64_t kUnitsPerTurn =
    std::uint64_t{kSampleRate} * kNanosecondsPerTurn / 1000000;
static_assert(kUnitsPerTurn * 1000000 == std::uint64_t{kSampleRate} * kNanosecondsPerTurn,
              "a loop turn must last a whole number of time units");

// Box-filters the bit stream into samples, so bit times shorter than a
// sample still sound at their mean level.
class Renderer {
 public:
  explicit Renderer(platform::SoundSink& sink) : sink_(sink) {}

  void Bit(bool out, std::uint64_t units) {
    while (units > 0) {
      const std::uint64_t take = std::min(units, kUnitsPerSample - filled_);
      if (out) high_ += take;
      filled_ += take;
      units -= take;
      if (filled_ == kUnitsPerSample) Emit();
    }
  }

  void Finish() {
    if (filled_ > 0) Emit();
    Flush();
  }

 private:
  void Emit() {
    chunk_.push_back(static_cast<std::int16_t>(kConeOut * high_ / kUnitsPerSample));
    high_ = 0;
    filled_ = 0;
    if (chunk_.size() == kChunk) Flush();
  }
  void Flush() {
    if (!chunk_.empty()) sink_.PlayPcm(chunk_.data(), chunk_.size(), kSampleRate);
    chunk_.clear();
  }

  static constexpr std::size_t kChunk = 4096;
  platform::SoundSink& sink_;
  std::vector<std::int16_t> chunk_;
  std::uint64_t high_ = 0;
  std::uint64_t filled_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> Tokens(std::string text) {
  for (char& c : text) {
    if (c == '-') c = '_';
    if (c == ',') c = '!';
  }
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 1;
    if (i + 1 < text.size() && text[i] == '1' && text[i + 1] >= '0' && text[i + 1] <= '5')
      length = 2;
    tokens.push_back(text.substr(i, length));
    i += length;
  }
  return tokens;
}

std::optional<unsigned> ParseDelay(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0u;
  const bool negative = text[i] == '-';
  if (text[i] == '+' || text[i] == '-') ++i;
  if (i == text.size()) return 0u;
  unsigned long value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return 0u;  // not a number
    value = std::min(value * 10 + static_cast<unsigned long>(text[i] - '0'), 65536ul);
  }
  if (value > 65535 || (negative && value != 0)) return std::nullopt;
  return static_cast<unsigned>(value);
}

void PlayBits(const std::uint8_t* bytes, std::size_t count, unsigned delay,
              platform::SoundSink& sink) {
  if (count == 0) return;
  const std::uint64_t bitUnits = (delay == 0 ? 65536u : delay) * kUnitsPerTurn;
  Renderer renderer(sink);
  for (std::size_t i = 0; i < count; ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool last = i + 1 == count && bit == 7;
      renderer.Bit(((bytes[i] >> bit) & 1) != 0, last ? 0 : bitUnits);
    }
  }
  renderer.Finish();
}

bool SoundText(const std::string& prefix, unsigned delay, const std::string& text,
               const SampleReader& read, platform::SoundSink& sink, std::string* failedName) {
  std::vector<std::uint8_t> buffer;
  buffer.reserve(kBufferSize);
  for (const std::string& token : Tokens(text)) {
    const std::string name = prefix + token + ".spk";
    std::vector<std::uint8_t> sample;
    const std::optional<std::int64_t> size = read(name, kBufferSize, &sample);
    if (!size) continue;  // no such sample: this token is silent
    if (*size < 0) {
      *failedName = name;
      return false;
    }
    if (buffer.size() + static_cast<std::uint64_t>(*size) >= kBufferSize) {
      PlayBits(buffer.data(), buffer.size(), delay, sink);
      buffer.clear();
    }
    const std::size_t room = kBufferSize - buffer.size();
    buffer.insert(buffer.end(), sample.begin(),
                  sample.begin() + static_cast<std::ptrdiff_t>(std::min(room, sample.size())));
  }
  PlayBits(buffer.data(), buffer.size(), delay, sink);
  return true;
}

}  // namespace qx::spkplay
