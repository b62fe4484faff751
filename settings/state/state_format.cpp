#include "settings/state/state_format.h"

#include <algorithm>
#include <limits>

namespace qx::state {
namespace {

constexpr std::size_t kLongestLine = 255;
constexpr std::size_t kMostBlocks = 255;

// The progress words; the blanks clear what a longer word before left.
std::string ChannelWord(std::size_t n) { return "CH " + std::to_string(n) + "       "; }
std::string SpyWord(std::size_t n) { return "SPY " + std::to_string(n) + "       "; }
constexpr const char* kSettingsWord = "SETTINGS";
constexpr const char* kMonitorsWord = "MONITORS";
constexpr const char* kSaveMiscWord = "MISC     ";
constexpr const char* kLoadMiscWord = "MISC      ";

void Say(const ProgressWord& word, std::string_view text) {
  if (word) word(text);
}

// --- writing -----------------------------------------------------------

class Out {
 public:
  explicit Out(std::string* bytes) : b_(*bytes) {}
  void Byte(std::uint8_t v) { b_.push_back(static_cast<char>(v)); }
  void Flag(bool v) { Byte(v ? 1 : 0); }
  void Word(std::uint16_t v) {
    Byte(static_cast<std::uint8_t>(v & 0xFF));
    Byte(static_cast<std::uint8_t>(v >> 8));
  }
  void Long(std::uint32_t v) {
    Word(static_cast<std::uint16_t>(v & 0xFFFF));
    Word(static_cast<std::uint16_t>(v >> 16));
  }
  void String(std::string_view s, std::size_t width) {
    const std::size_t n = std::min(s.size(), width);
    Byte(static_cast<std::uint8_t>(n));
    b_.append(s.substr(0, n));
    b_.append(width - n, '\0');
  }
  void Raw(const std::uint8_t* p, std::size_t n) { b_.append(reinterpret_cast<const char*>(p), n); }
  void Zeros(std::size_t n) { b_.append(n, '\0'); }
  void Lines(const LineList& lines) {
    Long(static_cast<std::uint32_t>(std::min<std::size_t>(lines.size(), std::numeric_limits<std::uint32_t>::max())));
    for (const std::string& line : lines) {
      const std::size_t n = std::min(line.size(), kLongestLine);
      Byte(static_cast<std::uint8_t>(n));
      b_.append(line, 0, n);
    }
  }
  void Place(const Position& p) {
    Word(p.fromLast);
    Word(p.column);
  }

 private:
  std::string& b_;
};

void PutBlock(Out& o, const ChannelBlock& c, bool console) {
  if (!console) o.Flag(c.logOpen);
  o.Flag(c.compress);
  o.String(c.fileDir, width::kDirectory);
  o.String(c.commandLead, width::kLead);
  o.String(c.textDir, width::kDirectory);
  o.String(c.resumeScript, width::kScript);
  o.Byte(c.scriptWait);
  o.Byte(c.scriptLine);
  o.Byte(c.link);
  o.String(c.remoteCall, width::kRemoteCall);
  o.Flag(c.receiveHold);
  o.Byte(c.direction);
  o.Raw(c.user.data(), c.user.size());
  o.String(c.levelCap, width::kLevelCap);
  o.Byte(c.loginState);
  if (!console) o.Byte(c.lastCount);
}

// --- reading -----------------------------------------------------------

// Reads from the bytes while they last; the first fault stops every read
// after it (each then gives zeros) and is kept.
class In {
 public:
  explicit In(std::string_view bytes) : b_(bytes) {}
  StatusRead Fault() const { return fault_; }
  bool Ok() const { return fault_ == StatusRead::kRead; }
  std::size_t Left() const { return b_.size() - at_; }

  std::uint8_t Byte() {
    if (!Take(1)) return 0;
    return static_cast<std::uint8_t>(b_[at_ - 1]);
  }
  bool Flag() { return Byte() != 0; }
  std::uint16_t Word() {
    const std::uint16_t lo = Byte();
    return static_cast<std::uint16_t>(lo | Byte() << 8);
  }
  std::uint32_t Long() {
    const std::uint32_t lo = Word();
    return lo | static_cast<std::uint32_t>(Word()) << 16;
  }
  std::string String(std::size_t width) {
    const std::size_t n = Byte();
    if (!Ok()) return {};
    if (n > width) {
      Damage();
      return {};
    }
    if (!Take(width)) return {};
    return std::string(b_.substr(at_ - width, n));
  }
  void Raw(std::uint8_t* p, std::size_t n) {
    if (!Take(n)) return;
    std::copy_n(b_.data() + at_ - n, n, reinterpret_cast<char*>(p));
  }
  void Skip(std::size_t n) { Take(n); }
  LineList Lines() {
    const std::uint32_t n = Long();
    // Every line takes at least its length byte: a count beyond the bytes
    // left is a damaged one, not a reason to reserve gigabytes.
    if (!Ok()) return {};
    if (n > Left()) {
      fault_ = StatusRead::kShort;
      return {};
    }
    LineList lines;
    lines.reserve(n);
    for (std::uint32_t i = 0; i < n && Ok(); ++i) {
      const std::size_t length = Byte();
      if (!Take(length)) break;
      lines.emplace_back(b_.substr(at_ - length, length));
    }
    return Ok() ? lines : LineList{};
  }
  Position Place() {
    Position p;
    p.fromLast = Word();
    p.column = Word();
    return p;
  }
  void Damage() {
    if (Ok()) fault_ = StatusRead::kDamaged;
  }

 private:
  bool Take(std::size_t n) {
    if (!Ok()) return false;
    if (n > Left()) {
      fault_ = StatusRead::kShort;
      return false;
    }
    at_ += n;
    return true;
  }

  std::string_view b_;
  std::size_t at_ = 0;
  StatusRead fault_ = StatusRead::kRead;
};

ChannelBlock GetBlock(In& in, bool console) {
  ChannelBlock c;
  if (!console) c.logOpen = in.Flag();
  c.compress = in.Flag();
  c.fileDir = in.String(width::kDirectory);
  c.commandLead = in.String(width::kLead);
  c.textDir = in.String(width::kDirectory);
  c.resumeScript = in.String(width::kScript);
  c.scriptWait = in.Byte();
  c.scriptLine = in.Byte();
  c.link = in.Byte();
  c.remoteCall = in.String(width::kRemoteCall);
  c.receiveHold = in.Flag();
  c.direction = in.Byte();
  in.Raw(c.user.data(), c.user.size());
  c.levelCap = in.String(width::kLevelCap);
  c.loginState = in.Byte();
  if (!console) c.lastCount = in.Byte();
  return c;
}

}  // namespace

void EncodeLineList(const LineList& lines, std::string* out) { Out(out).Lines(lines); }

std::string EncodeStatus(const StatusImage& image, const ProgressWord& word) {
  std::string bytes;
  Out o(&bytes);
  const std::size_t n = std::min(image.channels.size(), kMostBlocks);
  const std::size_t p = std::min(image.ports.size(), kMostBlocks);
  o.Byte(static_cast<std::uint8_t>(n));
  Say(word, kSettingsWord);
  for (std::size_t i = 0; i < n; ++i) PutBlock(o, image.channels[i].block, false);
  for (std::size_t i = 0; i < n; ++i) o.Place(image.channels[i].position);
  const NotepadBlock& pad = image.notepad;
  o.Long(pad.top);
  o.Long(pad.height);
  o.Word(pad.line);
  o.Word(pad.column);
  o.String(pad.fileName, width::kNotepadFile);
  o.Flag(pad.modified);
  o.Flag(pad.incomplete);
  for (const SpyState& s : image.spy) {
    const SpyBlock& b = s.block;
    o.Flag(b.active);
    o.Byte(b.spyPort);
    o.String(b.callA, width::kSpyCall);
    o.String(b.callB, width::kSpyCall);
    o.Byte(b.frameDirection);
    o.Byte(b.sequence);
    o.Flag(b.autoClose);
    o.Flag(b.toFile);
  }
  o.Byte(image.trafficSource);
  Say(word, kMonitorsWord);
  o.Byte(static_cast<std::uint8_t>(p));
  for (std::size_t i = 0; i < p; ++i) {
    o.Flag(image.ports[i].block.logOnConnect);
    o.Flag(image.ports[i].block.captureOpen);
    o.Zeros(kPortFileVariable);
  }
  for (std::size_t i = 0; i < p; ++i) o.Lines(image.ports[i].lines);
  for (std::size_t i = 0; i < p; ++i) o.Lines(image.ports[i].input);
  for (std::size_t i = 0; i < p; ++i) o.Place(image.ports[i].position);
  for (std::size_t i = 0; i < n; ++i) {
    Say(word, ChannelWord(i + 1));
    o.Lines(image.channels[i].lines);
  }
  for (std::size_t i = 0; i < n; ++i) o.Lines(image.channels[i].input);
  for (std::size_t i = 0; i < image.spy.size(); ++i) {
    o.Lines(image.spy[i].lines);
    Say(word, SpyWord(i + 1));
  }
  Say(word, kSaveMiscWord);
  for (const LineList* list : {&image.history, &image.heard, &image.notepadLines, &image.traffic, &image.consoleLines})
    o.Lines(*list);
  PutBlock(o, image.console, true);
  return bytes;
}

StatusRead DecodeStatus(std::string_view bytes, StatusImage* image, const ProgressWord& word) {
  In in(bytes);
  StatusImage got;
  const std::size_t n = in.Byte();
  Say(word, kSettingsWord);
  // Each channel takes at least its block: a count the bytes cannot hold
  // is found before anything is made for it.
  if (in.Ok() && n * kChannelBlockBytes > in.Left()) return StatusRead::kShort;
  got.channels.resize(n);
  for (ChannelState& c : got.channels) c.block = GetBlock(in, false);
  for (ChannelState& c : got.channels) c.position = in.Place();
  NotepadBlock& pad = got.notepad;
  pad.top = in.Long();
  pad.height = in.Long();
  pad.line = in.Word();
  pad.column = in.Word();
  pad.fileName = in.String(width::kNotepadFile);
  pad.modified = in.Flag();
  pad.incomplete = in.Flag();
  for (SpyState& s : got.spy) {
    SpyBlock& b = s.block;
    b.active = in.Flag();
    b.spyPort = in.Byte();
    b.callA = in.String(width::kSpyCall);
    b.callB = in.String(width::kSpyCall);
    b.frameDirection = in.Byte();
    b.sequence = in.Byte();
    b.autoClose = in.Flag();
    b.toFile = in.Flag();
  }
  got.trafficSource = in.Byte();
  Say(word, kMonitorsWord);
  const std::size_t p = in.Byte();
  if (in.Ok() && p * kPortBlockBytes > in.Left()) return StatusRead::kShort;
  got.ports.resize(p);
  for (PortState& port : got.ports) {
    port.block.logOnConnect = in.Flag();
    port.block.captureOpen = in.Flag();
    in.Skip(kPortFileVariable);
  }
  for (PortState& port : got.ports) port.lines = in.Lines();
  for (PortState& port : got.ports) port.input = in.Lines();
  for (PortState& port : got.ports) port.position = in.Place();
  for (std::size_t i = 0; i < n && in.Ok(); ++i) {
    Say(word, ChannelWord(i + 1));
    got.channels[i].lines = in.Lines();
  }
  for (ChannelState& c : got.channels) c.input = in.Lines();
  for (std::size_t i = 0; i < got.spy.size() && in.Ok(); ++i) {
    got.spy[i].lines = in.Lines();
    Say(word, SpyWord(i + 1));
  }
  Say(word, kLoadMiscWord);
  for (LineList* list : {&got.history, &got.heard, &got.notepadLines, &got.traffic, &got.consoleLines})
    *list = in.Lines();
  got.console = GetBlock(in, true);
  if (in.Ok() && in.Left() != 0) in.Damage();
  if (!in.Ok()) return in.Fault();
  *image = std::move(got);
  return StatusRead::kRead;
}

}  // namespace qx::state
