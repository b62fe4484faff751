// A sink that writes a WAV file: what would have sounded, in time. Gaps
// between events come from the station clock, so a test with a FakeClock
// gets the same file every run.
#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/sound.h"
#include "platform/sound_internal.h"

namespace qx::platform {
namespace {

// A forgotten tone or a long pause would otherwise fill the disk.
constexpr std::int64_t kMaxGapMs = 60000;
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kFlushSamples = 32768;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

class WavSink : public SoundSink {
 public:
  WavSink(dos::File file, unsigned rate) : file_(std::move(file)), rate_(rate) {
    streamEndMs_ = TheClock().MonotonicMs();
    WriteHeader();  // sizes patched on close
  }

  ~WavSink() override {
    CatchUp();
    Flush();
    WriteHeader();
    file_.Close();
  }

  void ToneOn(unsigned hertz) override {
    CatchUp();
    tone_ = hertz;
  }

  void ToneOff() override {
    CatchUp();
    tone_ = 0;
  }

  void PlayPcm(const std::int16_t* samples, std::size_t count, unsigned rate) override {
    if (samples == nullptr || count == 0 || rate == 0) return;
    CatchUp();
    // Nearest-sample conversion to the file's rate.
    const auto out = static_cast<std::size_t>(static_cast<std::uint64_t>(count) * rate_ / rate);
    for (std::size_t i = 0; i < out; ++i) Emit(samples[static_cast<std::uint64_t>(i) * rate / rate_]);
    // The samples play from where the stream ends; later events follow them.
    streamEndMs_ += static_cast<std::int64_t>(static_cast<std::uint64_t>(count) * 1000 / rate);
  }

  void Drain() override { Flush(); }

 private:
  // Fills the time since the stream's end with the running tone or silence.
  void CatchUp() {
    const std::int64_t now = TheClock().MonotonicMs();
    if (now <= streamEndMs_) return;
    const std::int64_t gap = std::min(now - streamEndMs_, kMaxGapMs);
    streamEndMs_ = now;
    const auto count = static_cast<std::size_t>(gap * rate_ / 1000);
    const double step = static_cast<double>(tone_) / rate_;
    for (std::size_t i = 0; i < count; ++i) {
      if (tone_ == 0) {
        Emit(0);
        continue;
      }
      Emit(phase_ < 0.5 ? internal::kToneLevel : static_cast<std::int16_t>(-internal::kToneLevel));
      phase_ += step;
      while (phase_ >= 1.0) phase_ -= 1.0;
    }
  }

  void Emit(std::int16_t s) {
    pending_.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) & 0xFF));
    pending_.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8));
    if (pending_.size() >= kFlushSamples * 2) Flush();
  }

  void Flush() {
    if (pending_.empty()) return;
    if (file_.Write(pending_.data(), pending_.size()) == dos::kOk) dataBytes_ += pending_.size();
    pending_.clear();
  }

  void WriteHeader() {
    const auto data = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes_, 0xFFFFFFFFu - 36u));
    std::vector<std::uint8_t> h;
    h.reserve(kHeaderSize);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    Put32(h, 36 + data);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(h, 16);
    Put16(h, 1);  // PCM
    Put16(h, 1);  // mono
    Put32(h, rate_);
    Put32(h, rate_ * 2);
    Put16(h, 2);
    Put16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    Put32(h, data);
    const std::int64_t end = file_.Position();
    file_.Seek(0);
    file_.Write(h.data(), h.size());
    if (end > static_cast<std::int64_t>(kHeaderSize)) file_.Seek(end);
  }

  dos::File file_;
  unsigned rate_;
  unsigned tone_ = 0;
  double phase_ = 0.0;
  std::int64_t streamEndMs_ = 0;
  std::uint64_t dataBytes_ = 0;
  std::vector<std::uint8_t> pending_;
};

}  // namespace

std::unique_ptr<SoundSink> OpenWavSoundSink(const std::string& hostPath, unsigned rate) {
  if (rate == 0) return nullptr;
  dos::File file;
  if (file.CreateHost(hostPath) != dos::kOk) return nullptr;
  return std::make_unique<WavSink>(std::move(file), rate);
}

}  // namespace qx::platform
