// The sinks behind OpenSoundSink.
#pragma once

#include <memory>

#include "platform/sound.h"

namespace qx::platform::internal {

// An ALSA playback sink, or nullptr when the library or a device is missing.
std::unique_ptr<SoundSink> OpenAlsaSoundSink();

// Square-wave level of the tones, a little below full scale.
constexpr std::int16_t kToneLevel = 12000;

}  // namespace qx::platform::internal
