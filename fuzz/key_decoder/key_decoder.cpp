// The terminal's bytes, in pieces of any size, with time passing between
// them: the decoder must never read past what it was given, never keep an
// unfinished tail for ever, and give mouse cells inside the screen's range.
// The same bytes as the terminal's answers at start: taking the answers out
// only ever takes bytes away.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/key_decoder.h"
#include "toolkit/key_reports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::tk::KeyDecoder decoder;
  std::vector<qx::tk::KeyEvent> out;
  std::int64_t now = 0;
  std::size_t i = 0;
  while (i < size) {
    // The first byte of each piece: its length and the time before it.
    const std::size_t length = std::min<std::size_t>(data[i] & 0x0F, size - i - 1);
    now += (data[i] >> 4) * 10;
    ++i;
    decoder.Expire(now, out);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), length), now, out);
    i += length;
  }
  decoder.Expire(now + qx::tk::KeyDecoder::kEscWaitMs + 1, out);
  if (decoder.Deadline() != -1) std::abort();
  for (const qx::tk::KeyEvent& e : out) {
    if (e.x < 0 || e.y < 0) std::abort();
  }
  std::string bytes(reinterpret_cast<const char*>(data), size);
  qx::tk::TerminalAnswers answers;
  qx::tk::TakeAnswers(bytes, answers);
  if (bytes.size() > size) std::abort();
  return 0;
}
