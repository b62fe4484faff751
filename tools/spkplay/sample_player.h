// Sounds a text from one-bit sample files: every character (and the numbers
// 10 to 15) names a file whose bits, least significant first, drive the
// speaker cone out (1) or let it back (0) for one bit time each.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace qx::spkplay {

// The samples of a text are gathered in a buffer of this size and played in
// one run per filling.
constexpr std::size_t kBufferSize = 12288;

// The rate the bit stream is rendered at.
constexpr unsigned kSampleRate = 48000;

// One loop turn of the bit delay lasts this long (a delay of 0 means 65536
// turns).
constexpr unsigned kNanosecondsPerTurn = 1000;

// The sample names a text sounds, in order: "-" is sounded as "_" and "," as
// "!", and 10..15 are one token each.
std::vector<std::string> Tokens(std::string text);

// The bit delay parameter: a text that is not a number counts as 0; nothing
// when it is a number outside 0..65535.
std::optional<unsigned> ParseDelay(const std::string& text);

// Plays `count` bytes at `delay` turns per bit; the last bit gets no time, as
// the wait after it is left out.
void PlayBits(const std::uint8_t* bytes, std::size_t count, unsigned delay,
              platform::SoundSink& sink);

// Reads a sample file: its whole content, cut at `limit` bytes, appended to
// `buffer`; returns the file's size. Nothing when it cannot be opened;
// -1 as size after a read error.
using SampleReader =
    std::function<std::optional<std::int64_t>(const std::string& name, std::size_t limit,
                                               std::vector<std::uint8_t>* buffer)>;

// Sounds the text with the sample files prefix + token + ".spk". False after
// a read error (`failedName` then names the file).
bool SoundText(const std::string& prefix, unsigned delay, const std::string& text,
               const SampleReader& read, platform::SoundSink& sink, std::string* failedName);

}  // namespace qx::spkplay
