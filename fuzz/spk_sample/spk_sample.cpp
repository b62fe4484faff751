// spkplay's sample files and text come from whoever set up the remote
// command: any of them must sound as levels of the cone, in chunks the
// sink takes, for no longer than the bits can last, and a sample that
// cannot be read must be named.
//
// Input: the bit delay (1..64 turns), the text up to the first line feed,
// then the bytes every sample file holds. Samples of tokens that begin with
// a digit are missing, "X" cannot be read.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tools/spkplay/sample_player.h"

namespace {

class CheckingSink : public qx::platform::SoundSink {
 public:
  void ToneOn(unsigned) override { std::abort(); }
  void ToneOff() override { std::abort(); }
  void PlayPcm(const std::int16_t* samples, std::size_t count, unsigned rate) override {
    if (count == 0 || count > 4096 || rate != qx::spkplay::kSampleRate) std::abort();
    for (std::size_t i = 0; i < count; ++i)
      if (samples[i] < 0 || samples[i] > 16000) std::abort();
    total += count;
  }
  std::uint64_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned delay = 1u + (data[0] & 63u);
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t lf = rest.find('\n');
  const std::string text = rest.substr(0, lf);
  const std::string bytes = lf == std::string::npos ? std::string() : rest.substr(lf + 1);

  const std::string prefix = "C:\\SPK\\";
  std::uint64_t bytesRead = 0;
  bool failed = false;
  const qx::spkplay::SampleReader read = [&](const std::string& name, std::size_t limit,
                                             std::vector<std::uint8_t>* buffer)
      -> std::optional<std::int64_t> {
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 5) std::abort();
    const char first = name[prefix.size()];
    if (first >= '0' && first <= '9') return std::nullopt;
    if (name == prefix + "X.spk") {
      failed = true;
      return -1;
    }
    buffer->assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(limit, bytes.size())));
    bytesRead += buffer->size();
    return static_cast<std::int64_t>(bytes.size());
  };
  CheckingSink sink;
  std::string failedName;
  const bool ok = qx::spkplay::SoundText(prefix, delay, text, read, sink, &failedName);
  if (ok == failed || (!ok && failedName != prefix + "X.spk")) std::abort();
  // A bit lasts delay turns of 48 units and a sample 1000 units; each
  // buffer's last sample may be a part one.
  const std::uint64_t units = bytesRead * 8 * delay * 48;
  if (sink.total > units / 1000 + 1 + bytesRead) std::abort();
  return 0;
}
