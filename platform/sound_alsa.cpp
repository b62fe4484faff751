// ALSA playback, loaded at run time so that neither the build nor a machine
// without sound needs libasound. A worker thread does the blocking writes.
#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "platform/sound_internal.h"

namespace qx::platform::internal {
namespace {

// The few libasound declarations used here (stable ABI since ALSA 1.0).
struct snd_pcm_t;
constexpr int kStreamPlayback = 0;
constexpr int kOpenNonBlock = 1;
constexpr int kFormatS16LE = 2;
constexpr int kAccessRwInterleaved = 3;
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

// Each pointer must match the C signature in libasound, since dlsym checks no types. LoadAlsa
// hands the table out only when every entry was found, so callers need no null tests.
struct Alsa {
  int (*pcmOpen)(snd_pcm_t**, const char*, int, int) = nullptr;
  int (*pcmNonblock)(snd_pcm_t*, int) = nullptr;
  int (*pcmSetParams)(snd_pcm_t*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
  long (*pcmWritei)(snd_pcm_t*, const void*, unsigned long) = nullptr;
  int (*pcmRecover)(snd_pcm_t*, int, int) = nullptr;
  int (*pcmDrain)(snd_pcm_t*) = nullptr;
  int (*pcmDrop)(snd_pcm_t*) = nullptr;
  int (*pcmPrepare)(snd_pcm_t*) = nullptr;
  int (*pcmClose)(snd_pcm_t*) = nullptr;
  int (*setErrorHandler)(ErrorHandler) = nullptr;
};

template <typename F>
bool Load(void* lib, const char* name, F* fn) {
  *fn = reinterpret_cast<F>(dlsym(lib, name));
  return *fn != nullptr;
}

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The lookup runs once, and a failure is remembered too: later calls get nullptr without another
// dlopen.
const Alsa* LoadAlsa() {
  static const Alsa* alsa = []() -> const Alsa* {
    // Kept loaded for the life of the process.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    auto* a = new Alsa;
    const bool ok = Load(lib, "snd_pcm_open", &a->pcmOpen) && Load(lib, "snd_pcm_nonblock", &a->pcmNonblock) &&
                    Load(lib, "snd_pcm_set_params", &a->pcmSetParams) &&
                    Load(lib, "snd_pcm_writei", &a->pcmWritei) && Load(lib, "snd_pcm_recover", &a->pcmRecover) &&
                    Load(lib, "snd_pcm_drain", &a->pcmDrain) && Load(lib, "snd_pcm_drop", &a->pcmDrop) &&
                    Load(lib, "snd_pcm_prepare", &a->pcmPrepare) && Load(lib, "snd_pcm_close", &a->pcmClose) &&
                    Load(lib, "snd_lib_error_set_handler", &a->setErrorHandler);
    if (!ok) {
      delete a;
      return nullptr;
    }
    // ALSA's own messages would land on the station's screen.
    a->setErrorHandler(&QuietAlsa);
    return a;
  }();
  return alsa;
}

constexpr unsigned kDeviceRate = 44100;
// 50 ms are 2205 frames, or five chunks. A running tone keeps about that much waiting in the
// device, which is why switching it off has to drop the buffer.
constexpr unsigned kLatencyUs = 50000;
constexpr std::size_t kChunkFrames = 441;  // 10 ms: how soon a tone change is heard

// Callers only queue commands; the worker alone writes to the device until the destructor has
// joined it. mutex_ guards what the threads share. wake_ rouses the worker, room_ a PlayPcm
// waiting for space, done_ a waiting Drain.
class AlsaSink : public SoundSink {
 public:
  AlsaSink(const Alsa* alsa, snd_pcm_t* pcm) : alsa_(alsa), pcm_(pcm), worker_([this] { Run(); }) {}

  // Commands still queued are discarded and sound left in the device is cut off; call Drain first
  // to hear it out. The join must come before the close, because the worker uses pcm_ to its end.
  ~AlsaSink() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    room_.notify_all();
    worker_.join();
    alsa_->pcmDrop(pcm_);
    alsa_->pcmClose(pcm_);
  }

  void ToneOn(unsigned hertz) override { Push({Command::kTone, hertz, {}}); }
  void ToneOff() override { Push({Command::kTone, 0, {}}); }

  void PlayPcm(const std::int16_t* samples, std::size_t count, unsigned rate) override {
    if (samples == nullptr || count == 0 || rate == 0) return;
    std::vector<std::int16_t> frames = Resample(samples, count, rate);
    {
      // A long sound is taken at the pace it plays: no more than a few
      // seconds wait in memory.
      std::unique_lock<std::mutex> lock(mutex_);
      // The limit is tested before the clip is added, so even a clip longer than the limit goes in
      // whole once the queue is below it. A broken device or a stop ends the wait.
      room_.wait(lock, [&] { return stop_ || broken_ || queuedFrames_ < kMaxQueuedFrames; });
      queuedFrames_ += frames.size();
    }
    Push({Command::kPcm, 0, std::move(frames)});
  }

  void Drain() override {
    std::unique_lock<std::mutex> lock(mutex_);
    // The ticket follows the order in the queue, so several callers can wait at once: of tickets 1
    // and 2, the first is served when drainsDone_ reaches 1.
    const std::uint64_t ticket = ++drainsAsked_;
    queue_.push_back({Command::kDrain, 0, {}});
    wake_.notify_all();
    done_.wait(lock, [&] { return drainsDone_ >= ticket || stop_; });
  }

 private:
  struct Command {
    enum Kind { kTone, kPcm, kDrain } kind;
    unsigned hertz;
    std::vector<std::int16_t> samples;
  };

  static std::vector<std::int16_t> Resample(const std::int16_t* s, std::size_t count, unsigned rate) {
    if (rate == kDeviceRate) return std::vector<std::int16_t>(s, s + count);
    // 100 samples at 8000 Hz become 100 * 44100 / 8000 = 551 frames, and frame 550 takes sample
    // 550 * 8000 / 44100 = 99, the last one.
    const std::size_t out = static_cast<std::size_t>(static_cast<std::uint64_t>(count) * kDeviceRate / rate);
    std::vector<std::int16_t> v(out);
    for (std::size_t i = 0; i < out; ++i) v[i] = s[static_cast<std::uint64_t>(i) * rate / kDeviceRate];
    return v;
  }

  void Push(Command c) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(c));
    }
    wake_.notify_all();
  }

  // Writes all frames; false when the device is gone for good.
  bool WriteFrames(const std::int16_t* frames, std::size_t count) {
    while (count > 0) {
      long n = alsa_->pcmWritei(pcm_, frames, count);
      if (n < 0) {
        // After an underrun or a suspend this readies the device and the same frames are tried
        // again; an error it cannot mend comes back negative. The last argument keeps it from
        // printing.
        if (alsa_->pcmRecover(pcm_, static_cast<int>(n), 1) < 0) return false;
        continue;
      }
      frames += n;
      count -= static_cast<std::size_t>(n);
    }
    return true;
  }

  void Run() {
    unsigned tone = 0;
    bool toneInBuffer = false;
    double phase = 0.0;
    std::vector<std::int16_t> chunk(kChunkFrames);
    for (;;) {
      Command c{Command::kTone, 0, {}};
      bool have = false;
      {
        // With a broken device a running tone no longer counts as work, or the loop would spin on
        // failing writes.
        std::unique_lock<std::mutex> lock(mutex_);
        // Sleeps while there is nothing to sound.
        wake_.wait(lock, [&] { return stop_ || !queue_.empty() || (tone != 0 && !broken_); });
        if (stop_) break;
        if (!queue_.empty()) {
          c = std::move(queue_.front());
          queue_.pop_front();
          have = true;
          if (c.kind == Command::kPcm) queuedFrames_ -= std::min(queuedFrames_, c.samples.size());
        }
      }
      room_.notify_all();
      if (!have) {
        // At 441 Hz the step is 0.01, so a cycle takes 100 frames, half high and half low. The
        // phase carries over to the next chunk, which keeps the wave unbroken at the seam.
        const double step = static_cast<double>(tone) / kDeviceRate;
        for (auto& s : chunk) {
          s = phase < 0.5 ? kToneLevel : static_cast<std::int16_t>(-kToneLevel);
          phase += step;
          if (phase >= 1.0) phase -= 1.0;
        }
        toneInBuffer = true;
        if (!WriteFrames(chunk.data(), chunk.size())) MarkBroken();
        continue;
      }
      switch (c.kind) {
        case Command::kTone:
          if (c.hertz == 0 && toneInBuffer) {
            // The speaker stops at once; so does the queued tone.
            alsa_->pcmDrop(pcm_);
            // A dropped or drained device takes no frames until it is prepared again.
            alsa_->pcmPrepare(pcm_);
            toneInBuffer = false;
          }
          tone = c.hertz;
          break;
        case Command::kPcm:
          // Samples now lie behind the tone, so a tone-off right after them must not drop the
          // buffer.
          toneInBuffer = false;
          if (!broken_ && !WriteFrames(c.samples.data(), c.samples.size())) MarkBroken();
          break;
        case Command::kDrain:
          if (!broken_) {
            alsa_->pcmDrain(pcm_);
            alsa_->pcmPrepare(pcm_);
          }
          toneInBuffer = false;
          {
            // Counted even when the device is broken, or the caller of Drain would wait on.
            std::lock_guard<std::mutex> lock(mutex_);
            ++drainsDone_;
          }
          done_.notify_all();
          break;
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Frees Drain callers whose commands the stop left in the queue.
    drainsDone_ = drainsAsked_;
    done_.notify_all();
  }

  void MarkBroken() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      broken_ = true;
    }
    room_.notify_all();
  }

  const Alsa* alsa_;
  snd_pcm_t* pcm_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::condition_variable room_;
  std::deque<Command> queue_;
  // Two seconds of sound, 88200 frames.
  static constexpr std::size_t kMaxQueuedFrames = kDeviceRate * 2;
  std::size_t queuedFrames_ = 0;
  std::uint64_t drainsAsked_ = 0;
  std::uint64_t drainsDone_ = 0;
  bool stop_ = false;
  // Set only by the worker, which may therefore read it without the lock; other threads need
  // mutex_.
  bool broken_ = false;
  std::thread worker_;  // last: it starts running in the constructor
};

}  // namespace

std::unique_ptr<SoundSink> OpenAlsaSoundSink() {
  const Alsa* alsa = LoadAlsa();
  if (alsa == nullptr) return nullptr;
  // The operator may name another device ("plughw:1", "null").
  std::string device = dos::GetEnv("QX_ALSA_DEVICE");
  if (device.empty()) device = "default";
  snd_pcm_t* pcm = nullptr;
  // Non-blocking open: a busy device must not hang the start-up.
  if (alsa->pcmOpen(&pcm, device.c_str(), kStreamPlayback, kOpenNonBlock) < 0 || pcm == nullptr) return nullptr;
  // The open was non-blocking, but the worker relies on writes that wait for room, so blocking
  // mode is restored.
  if (alsa->pcmNonblock(pcm, 0) < 0 ||
      alsa->pcmSetParams(pcm, kFormatS16LE, kAccessRwInterleaved, 1, kDeviceRate, 1, kLatencyUs) < 0) {
    alsa->pcmClose(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaSink>(alsa, pcm);
}

}  // namespace qx::platform::internal
