#include "screen/tone_queue.h"

#include "platform/sound.h"

namespace qx::screen {

void ToneQueue::Append(std::string_view tones) {
  if (queue_.size() >= kMaxLength) return;
  queue_.append(tones.substr(0, kMaxLength - queue_.size()));
}

void ToneQueue::Tick(platform::SoundSink& sink) {
  // Each check looks at the first byte as the check before left it, so a
  // pause that ran out is removed and the next code is still acted on.
  auto first = [this] { return static_cast<unsigned char>(queue_.front()); };
  if (queue_.empty()) return;
  if (first() == 0) queue_.erase(0, 1);
  if (queue_.empty()) return;
  if (first() < kStop) queue_[0] = static_cast<char>(first() - 1);
  if (queue_.empty()) return;
  if (first() > kStop) {
    sink.ToneOn(Hertz(first()));
    queue_.erase(0, 1);
  }
  if (queue_.empty()) return;
  if (first() == kStop) {
    sink.ToneOff();
    queue_.erase(0, 1);
  }
}

}  // namespace qx::screen
