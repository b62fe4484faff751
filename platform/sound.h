// Where the station's tones and spkplay's samples go: a real audio output
// when the machine has one (ALSA, loaded at run time), else the terminal bell
// for a tone start, else silence. Tests use RecordingSoundSink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx::platform {

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Starts a square-wave tone of `hertz` (as the PC speaker would sound it).
  virtual void ToneOn(unsigned hertz) = 0;
  virtual void ToneOff() = 0;
  // Plays signed 16-bit mono samples; returns when they are queued.
  virtual void PlayPcm(const std::int16_t* samples, std::size_t count, unsigned rate) = 0;
  // Waits until everything queued has sounded.
  virtual void Drain() {}
};

// The best sink this machine has. QX_SOUND=none forces silence,
// QX_SOUND=bell the terminal bell.
std::unique_ptr<SoundSink> OpenSoundSink();

// Writes what it is given to a mono 16-bit WAV file (tones as square waves
// at `rate`), closed by the destructor. nullptr when the file cannot be
// created. Silence between events is the time that passed on TheClock().
std::unique_ptr<SoundSink> OpenWavSoundSink(const std::string& hostPath, unsigned rate = 22050);

class RecordingSoundSink : public SoundSink {
 public:
  struct Event {
    enum Kind { kToneOn, kToneOff, kPcm } kind;
    unsigned value;  // hertz for kToneOn, sample rate for kPcm
    std::size_t samples;
  };
  void ToneOn(unsigned hertz) override { events.push_back({Event::kToneOn, hertz, 0}); }
  void ToneOff() override { events.push_back({Event::kToneOff, 0, 0}); }
  void PlayPcm(const std::int16_t* s, std::size_t count, unsigned rate) override {
    pcm.insert(pcm.end(), s, s + count);
    events.push_back({Event::kPcm, rate, count});
  }
  std::vector<Event> events;
  std::vector<std::int16_t> pcm;
};

}  // namespace qx::platform
