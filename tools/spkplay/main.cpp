// spkplay: sounds a text from one-bit sample files.
//
//   spkplay <prefix> <delay> <unused> <unused> <text>
//
// The sound goes to the machine's audio output; QX_SPKPLAY_WAV=FILE writes it
// to a WAV file instead.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/dos.h"
#include "platform/sound.h"
#include "tools/spkplay/sample_player.h"

namespace {

// A prefix with a drive letter is a station path ("C:\QX\SPK\"); any other is
// a path of this machine.
bool IsDosPath(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Only a plain file is a sample: opening a FIFO would wait for a writer
// that never comes, and a device could be read without end.
bool IsPlainFile(const std::string& name) {
  if (IsDosPath(name)) return qx::dos::FileExists(name);
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::int64_t> ReadSample(const std::string& name, std::size_t limit,
                                       std::vector<std::uint8_t>* buffer) {
  if (!IsPlainFile(name)) return std::nullopt;
  qx::dos::File file;
  const int opened = IsDosPath(name) ? file.Open(name) : file.OpenHost(name);
  if (opened != qx::dos::kOk) return std::nullopt;
  const std::int64_t size = file.Size();
  if (size < 0) return -1;
  buffer->resize(static_cast<std::size_t>(std::min<std::int64_t>(size, limit)));
  std::size_t got = 0;
  if (file.Read(buffer->data(), buffer->size(), &got) != qx::dos::kOk) return -1;
  buffer->resize(got);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 1;
  const std::optional<unsigned> delay = qx::spkplay::ParseDelay(argv[2]);
  if (!delay) {
    std::fprintf(stderr, "spkplay: bit delay \"%s\" is outside 0..65535\n", argv[2]);
    return 2;
  }
  qx::dos::MapDrivesFromEnvironment();
  const std::string wav = qx::dos::GetEnv("QX_SPKPLAY_WAV");
  std::unique_ptr<qx::platform::SoundSink> sink =
      wav.empty() ? qx::platform::OpenSoundSink()
                  : qx::platform::OpenWavSoundSink(wav, qx::spkplay::kSampleRate);
  if (!sink) {
    std::fprintf(stderr, "spkplay: cannot open the sound output%s%s\n", wav.empty() ? "" : " ",
                 wav.c_str());
    return 2;
  }
  std::string failed;
  if (!qx::spkplay::SoundText(argv[1], *delay, argv[5], ReadSample, *sink, &failed)) {
    std::fprintf(stderr, "spkplay: cannot read the sample file %s\n", failed.c_str());
    return 2;
  }
  sink->Drain();
  sink.reset();
  std::fputs("\r\n", stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}
