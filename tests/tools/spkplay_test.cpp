#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/tools/run_program.h"

namespace qx::tools_test {
namespace {

// The PCM samples of a mono 16-bit WAV file; the sample rate in `rate`.
std::vector<std::int16_t> ReadWav(const std::string& path, unsigned* rate) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, data.data() + at, 4);
    return v;
  };
  if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
    return samples;
  for (std::size_t at = 12; at + 8 <= data.size();) {
    const std::uint32_t size = u32(at + 4);
    if (data.compare(at, 4, "fmt ") == 0) *rate = u32(at + 12);
    if (data.compare(at, 4, "data") == 0) {
      samples.resize(std::min<std::size_t>(size, data.size() - at - 8) / 2);
      if (!samples.empty()) std::memcpy(samples.data(), data.data() + at + 8, samples.size() * 2);
    }
    at += 8 + size + (size & 1);
  }
  return samples;
}

// The bits a sound holds at `perBit` samples a bit; false when a sample is
// neither silence nor full level.
bool DecodeBits(const std::vector<std::int16_t>& pcm, std::size_t perBit, std::string* bits) {
  if (pcm.size() % perBit != 0) return false;
  for (std::size_t i = 0; i < pcm.size(); i += perBit) {
    const bool high = pcm[i] > 0;
    for (std::size_t k = i; k < i + perBit; ++k)
      if ((pcm[k] > 0) != high || (pcm[k] != 0 && pcm[k] < 8000)) return false;
    *bits += high ? '1' : '0';
  }
  return true;
}

// The bits of bytes, least significant first.
std::string Bits(const std::string& bytes) {
  std::string bits;
  for (unsigned char c : bytes)
    for (int b = 0; b < 8; ++b) bits += ((c >> b) & 1) != 0 ? '1' : '0';
  return bits;
}

// One run of the player: every bit but the last sounds for one bit time.
std::string Played(const std::string& bytes) { return Bits(bytes).substr(0, bytes.size() * 8 - 1); }

// The sound output runs in real time: silence fills the time before, between
// and after the runs. True when `bits` is the runs in order with nothing but
// silence around them.
bool HoldsRuns(const std::string& bits, const std::vector<std::string>& runs) {
  std::size_t at = 0;
  for (const std::string& run : runs) {
    at = std::min(bits.find_first_not_of('0', at), bits.size());
    const std::size_t start = std::min(run.find_first_not_of('0'), run.size());
    const std::string heard = run.substr(start);
    if (bits.compare(at, heard.size(), heard) != 0) return false;
    at += heard.size();
  }
  return bits.find_first_not_of('0', at) == std::string::npos;
}

class SpkPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    const struct {
      const char* token;
      const char* bytes;
    } samples[] = {{"1", "\x01"}, {"2", "\x02"}, {"5", "\x05"},  {"6", "\x06"}, {"0", "\x30"},
                   {"12", "\x0C"}, {"15", "\x0F"}, {"A", "\xA1"}, {"B", "\xB2"}, {"_", "\x5F"},
                   {"!", "\x21"}};
    for (const auto& s : samples) dir_.Write(std::string("spk/") + s.token + ".spk", s.bytes);
    wav_ = dir_.path() + "/out.wav";
  }
  Result Play(const std::string& delay, const std::string& text) {
    return RunProgram(ToolPath("spkplay"), {dir_.path() + "/spk/", delay, "x", "x", text},
                      {{"QX_SPKPLAY_WAV", wav_}});
  }
  std::string Sounded(std::size_t perBit) {
    unsigned rate = 0;
    const std::vector<std::int16_t> pcm = ReadWav(wav_, &rate);
    EXPECT_EQ(rate, 48000u);
    std::string bits;
    EXPECT_TRUE(DecodeBits(pcm, perBit, &bits));
    return bits;
  }
  TempDir dir_;
  std::string wav_;
};

// At the calibration of one microsecond a loop turn and 48000 samples a
// second, a delay of 125 lasts 6 samples a bit.
TEST_F(SpkPlay, SoundsTheSamplesOfEachToken) {
  const struct {
    const char* text;
    std::string bytes;  // the samples in the order sounded
  } cases[] = {
      {"1215", "\x0C\x0F"},     {"1615", "\x01\x06\x0F"}, {"05", "\x30\x05"},
      {"A-B", "\xA1\x5F\xB2"},  {"A,B", "\xA1\x21\xB2"},  {"1", "\x01"},
      {"1Z5", "\x01\x05"},      // no sample for Z: silent
  };
  for (const auto& c : cases) {
    const Result r = Play("125", c.text);
    EXPECT_EQ(r.status, 0) << c.text;
    EXPECT_EQ(r.out, "\r\n") << c.text;
    EXPECT_TRUE(HoldsRuns(Sounded(6), {Played(c.bytes)})) << c.text;
  }
}

TEST_F(SpkPlay, DelayIsTheTimePerBit) {
  ASSERT_EQ(Play("250", "A").status, 0);
  EXPECT_TRUE(HoldsRuns(Sounded(12), {Played("\xA1")}));
  // A delay that is not a number counts as 0, the longest: 65536 turns, so
  // the one bit set lasts 65.536 ms.
  ASSERT_EQ(Play("fast", "1").status, 0);
  unsigned rate = 0;
  const std::vector<std::int16_t> pcm = ReadWav(wav_, &rate);
  EXPECT_EQ(std::count_if(pcm.begin(), pcm.end(), [](std::int16_t s) { return s != 0; }), 3146);
}

TEST_F(SpkPlay, SilentTextStillEndsWithAnEmptyLine) {
  const Result r = Play("125", "XYZ");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\r\n");
  unsigned rate = 0;
  const std::vector<std::int16_t> pcm = ReadWav(wav_, &rate);
  EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](std::int16_t s) { return s == 0; }));
}

// A sample that does not fit behind the ones gathered has them played
// first; a sample longer than the buffer is cut to it.
TEST_F(SpkPlay, FullBufferIsPlayedFirst) {
  std::string big(13000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
  dir_.Write("spk/C.spk", big);
  ASSERT_EQ(Play("125", "AC").status, 0);
  EXPECT_TRUE(HoldsRuns(Sounded(6), {Played("\xA1"), Played(big.substr(0, 12288))}));
  // Samples that fit together are played in one run.
  dir_.Write("spk/D.spk", big.substr(0, 12286));
  ASSERT_EQ(Play("125", "AD").status, 0);
  EXPECT_TRUE(HoldsRuns(Sounded(6), {Played("\xA1" + big.substr(0, 12286))}));
}

// What is no plain file is no sample: a FIFO would keep the player waiting
// for a writer, a directory cannot be read. Their tokens are silent.
TEST_F(SpkPlay, OnlyPlainFilesAreSamples) {
  ASSERT_EQ(mkfifo((dir_.path() + "/spk/F.spk").c_str(), 0600), 0);
  dir_.Write("spk/D.spk/inside", "x");
  for (const std::string& prefix : {dir_.path() + "/spk/", std::string("C:\\SPK\\")}) {
    const Result r = RunProgram("/usr/bin/timeout", {"20", ToolPath("spkplay"), prefix, "125", "x",
                                                     "x", "FDA"},
                                {{"QX_SPKPLAY_WAV", wav_}, {"QX_DRIVE_C", dir_.path()}});
    EXPECT_EQ(r.status, 0) << prefix;
    EXPECT_EQ(r.out, "\r\n") << prefix;
    EXPECT_TRUE(HoldsRuns(Sounded(6), {Played("\xA1")})) << prefix;
  }
}

TEST_F(SpkPlay, StationPathPrefix) {
  const Result r = RunProgram(ToolPath("spkplay"), {"C:\\SPK\\", "125", "x", "x", "12"},
                              {{"QX_SPKPLAY_WAV", wav_}, {"QX_DRIVE_C", dir_.path()}});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(HoldsRuns(Sounded(6), {Played("\x0C")}));
}

TEST_F(SpkPlay, BadCommandLines) {
  const std::string spk = dir_.path() + "/spk/";
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{spk, "125", "x", "12"}, 1},
      {{spk, "125", "x", "x", "12", "x"}, 1},
      {{}, 1},
      {{spk, "65536", "x", "x", "12"}, 2},
      {{spk, "-1", "x", "x", "12"}, 2},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(ToolPath("spkplay"), c.args, {{"QX_SPKPLAY_WAV", wav_}});
    EXPECT_EQ(r.status, c.status) << c.args.size();
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace qx::tools_test
