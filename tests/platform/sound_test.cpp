/*
 * Checks sound output by recording to a WAV file and reading its bytes back. Tones and silences
 * take their length from the installed clock, so the fake clock fixes the exact sample count,
 * while PCM blocks bring their own length. The sink must be destroyed before the file is read, and
 * the real clock is put back afterwards.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/clock.h"

namespace qx::platform {
namespace {

std::uint32_t Le32(const std::string& s, std::size_t at) {
  // Each byte goes through an unsigned type to avoid sign extension, and the top one is widened
  // before its shift so that it cannot overflow an int.
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
         static_cast<std::uint8_t>(s[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}

std::int16_t Sample(const std::string& s, std::size_t index) {
  // Samples are two bytes each and follow a 44-byte header.
  const std::size_t at = 44 + index * 2;
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8);
}

TEST(WavSink, WritesHeaderTonesGapsAndSamples) {
  FakeClock clock;
  SetClock(&clock);
  // The process id keeps test runs at the same time from sharing a file.
  const std::string path = std::filesystem::temp_directory_path() / ("qx-wav-" + std::to_string(getpid()) + ".wav");
  {
    auto sink = OpenWavSoundSink(path, 8000);
    ASSERT_NE(sink, nullptr);
    sink->ToneOn(1000);
    clock.AdvanceMs(100);  // 800 samples of a 1000 Hz square wave
    sink->ToneOff();
    clock.AdvanceMs(50);   // 400 of silence
    const std::vector<std::int16_t> pcm = {100, -100, 200, -200};
    sink->PlayPcm(pcm.data(), pcm.size(), 8000);
    sink->PlayPcm(pcm.data(), pcm.size(), 4000);  // doubled to the file's rate
  }
  SetClock(nullptr);
  std::ifstream in(path, std::ios::binary);
  const std::string wav((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  const std::size_t samples = 800 + 400 + 4 + 8;
  ASSERT_EQ(wav.size(), 44 + samples * 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 2468 - 8 = 2460 for 1212 samples.
  EXPECT_EQ(Le32(wav, 4), 36 + samples * 2);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(wav, 16), 16u);
  // Two 16-bit fields are read as one number, the first in the low half.
  EXPECT_EQ(Le32(wav, 20), 1u | (1u << 16));  // PCM, mono
  EXPECT_EQ(Le32(wav, 24), 8000u);
  // Bytes per second: 8000 samples of 2 bytes.
  EXPECT_EQ(Le32(wav, 28), 16000u);
  EXPECT_EQ(Le32(wav, 32), 2u | (16u << 16));
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(Le32(wav, 40), samples * 2);
  // 1000 Hz at 8000 Hz: four samples high, four low.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Sample(wav, i) > 0, (i % 8) < 4) << i;
  EXPECT_EQ(Sample(wav, 800), 0);
  EXPECT_EQ(Sample(wav, 1199), 0);
  EXPECT_EQ(Sample(wav, 1200), 100);
  EXPECT_EQ(Sample(wav, 1203), -200);
  // At half the file's rate each sample is written twice, so 100 fills 1204 and 1205.
  EXPECT_EQ(Sample(wav, 1204), 100);
  EXPECT_EQ(Sample(wav, 1205), 100);
  EXPECT_EQ(Sample(wav, 1211), -200);
}

TEST(WavSink, PcmTakesItsTimeBeforeTheNextGap) {
  FakeClock clock;
  SetClock(&clock);
  const std::string path = std::filesystem::temp_directory_path() / ("qx-wav2-" + std::to_string(getpid()) + ".wav");
  {
    auto sink = OpenWavSoundSink(path, 1000);
    std::vector<std::int16_t> pcm(100, 7);  // 100 ms
    sink->PlayPcm(pcm.data(), pcm.size(), 1000);
    // The first 100 ms are covered by the block just played, so 50 samples of silence follow: 100
    // + 50 + 100 = 250.
    clock.AdvanceMs(150);                   // only 50 ms of it is a gap
    sink->PlayPcm(pcm.data(), pcm.size(), 1000);
  }
  SetClock(nullptr);
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 250u * 2u);
  std::filesystem::remove(path);
  EXPECT_EQ(OpenWavSoundSink("/nonexistent-dir/x.wav"), nullptr);
}

TEST(SoundSink, EnvironmentChoosesSilence) {
  setenv("QX_SOUND", "none", 1);
  auto sink = OpenSoundSink();
  // Cleared at once so that later tests do not inherit the setting.
  unsetenv("QX_SOUND");
  ASSERT_NE(sink, nullptr);
  // The silent sink is a real object, so callers can use it without a null check.
  sink->ToneOn(440);
  sink->ToneOff();
  sink->Drain();
}

}  // namespace
}  // namespace qx::platform
