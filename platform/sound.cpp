// Picks the sound output: ALSA, else the terminal bell, else silence.
#include <unistd.h>

#include "platform/dos.h"
#include "platform/sound.h"
#include "platform/sound_internal.h"

namespace qx::platform {
namespace {

class SilentSink : public SoundSink {
 public:
  void ToneOn(unsigned) override {}
  void ToneOff() override {}
  void PlayPcm(const std::int16_t*, std::size_t, unsigned) override {}
};

// Rings the terminal bell when a tone starts. Samples cannot sound on it.
class BellSink : public SoundSink {
 public:
  void ToneOn(unsigned hertz) override {
    if (hertz == 0 || on_) return;
    on_ = true;
    // Only a terminal: the station's tools may run with their output
    // redirected into a file that is sent on air.
    int fd = -1;
    if (isatty(STDOUT_FILENO)) {
      fd = STDOUT_FILENO;
    } else if (isatty(STDERR_FILENO)) {
      fd = STDERR_FILENO;
    }
    if (fd >= 0) {
      const ssize_t n = write(fd, "\a", 1);
      (void)n;
    }
  }
  void ToneOff() override { on_ = false; }
  void PlayPcm(const std::int16_t*, std::size_t, unsigned) override {}

 private:
  bool on_ = false;
};

}  // namespace

std::unique_ptr<SoundSink> OpenSoundSink() {
  const std::string choice = dos::GetEnv("QX_SOUND");
  if (choice == "none") return std::make_unique<SilentSink>();
  if (choice == "bell") return std::make_unique<BellSink>();
  if (auto alsa = internal::OpenAlsaSoundSink()) return alsa;
  return std::make_unique<BellSink>();
}

}  // namespace qx::platform
