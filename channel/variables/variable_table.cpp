/*
 * Produces the text behind one variable letter. Value looks the letter up in kRows, brings the
 * selector fields of the Code in line with the row and calls the row's handler, which reads the
 * channel of the context, the station facts, the port and channel tables, the clock or the disk.
 * The scanner asks TakesSelector first, so that it knows whether to fill in a selector, and a
 * handler can give that character back through keepSelector. The context's channel may be null, so
 * handlers test it before they read it. NumberOf, at the end, is the number reader that the
 * handlers share with other code.
 */
#include "channel/variables/variable_table.h"

#include <cstdio>

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "channel/variables/date_parts.h"
#include "channel/variables/station_facts.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "settings/station_settings.h"
#include "tnc/host_mode.h"
#include "tnc/port_record.h"

namespace qx::channel::variables {
namespace {

constexpr std::int64_t kNumberLimit = 1000000000000;  // 10^12
constexpr std::int64_t kSecondsPerMinute = 60;

// --- Small helpers -----------------------------------------------------------

ChannelRecord* Channel(const Code& c) { return c.context.channel; }

std::string Flag(bool on) { return on ? "1" : "0"; }

// "another selector: the selector itself" (nothing when the text ended).
std::string SelectorItself(const Code& c) { return c.hasSelector ? std::string(1, c.selector) : std::string(); }

// A selector that reads the channel gives nothing without one; another
// selector is still the selector itself.
std::string WithoutChannel(const Code& c, std::string_view channelSelectors) {
  // The list must name the same letters as the caller's own switch, or a valid selector would
  // print itself when there is no channel. For Transfer without a channel, 'T' gives nothing and
  // 'x' gives "x".
  return c.hasSelector && channelSelectors.find(c.selector) == std::string_view::npos ? SelectorItself(c)
                                                                                      : std::string();
}

// Word n (from 1) of a text whose words are separated by blanks.
std::string_view Word(std::string_view text, std::size_t n) {
  // k counts the words met so far and a run of blanks separates only once, so word 2 of " a  bc d"
  // is "bc". The result is a view into the given text, so callers copy it while that text still
  // exists.
  std::size_t k = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    // Blanks at the end of the text lead here and must not count as an empty last word.
    if (i == text.size()) break;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (++k == n) return text.substr(i, end - i);
    i = end;
  }
  return {};
}

// Without a dash, find gives npos and substr keeps the whole call. "XX0XX-7" becomes "XX0XX".
std::string_view WithoutSsid(std::string_view call) { return call.substr(0, call.find('-')); }

// What follows the word "via" and its blank: the digipeaters.
std::string_view Digipeaters(std::string_view remote) {
  // The search goes on when " via" is only the start of a longer word. "XX0XX via YY0YY ZZ0ZZ"
  // gives "YY0YY ZZ0ZZ", and a text that ends right after "via" gives nothing.
  for (std::size_t at = remote.find(" via"); at != std::string_view::npos; at = remote.find(" via", at + 1)) {
    const std::size_t after = at + 4;
    if (after == remote.size()) return {};
    if (remote[after] == ' ') return remote.substr(after + 1);
  }
  return {};
}

// The port numbered by a text ("*"), or null.
tnc::PortRecord* PortNamedBy(std::string_view number) {
  // The range is tested on the 64-bit number before the cast to int, since NumberOf can return
  // values up to 10^12 that would not survive the cast. Text that is not a number reads as 0 and
  // so names no port.
  const std::int64_t n = NumberOf(number);
  return n >= 1 && n <= tnc::PortTable::kMaxPorts ? tnc::ThePortTable().Port(static_cast<int>(n)) : nullptr;
}

// The channels of a port, or only those that may carry node connects.
int ChannelsOnPort(std::int64_t port, bool nodeOnly) {
  int count = 0;
  const ChannelTable& table = TheChannelTable();
  // Channel numbers run from 1 up to and including Count(), and a number in that range may still
  // have no record, hence the null test.
  for (int n = 1; n <= table.Count(); ++n) {
    const ChannelRecord* c = table.Channel(n);
    if (c != nullptr && c->port == port && (!nodeOnly || c->nodeChannel)) ++count;
  }
  return count;
}

std::string PortName(const tnc::PortRecord* p) { return p != nullptr ? p->name : std::string(); }

// "COM 1", "TFPCX FD", "NONE 0": the kind and the COM number or interrupt
// in hexadecimal; nothing when there is no such port.
std::string PortKind(const tnc::PortRecord* p) {
  if (p == nullptr) return {};
  char number[16];
  // The cast to 32 bits limits the output to eight hexadecimal digits, which fit the buffer with
  // room to spare. %X prints capitals without leading zeros, so 253 becomes "FD".
  std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(p->address)));
  return std::string(tnc::KindName(p->kind)) + " " + number;
}

// The entries of the caller's current directory in the file area.
struct AreaCount {
  std::int64_t files = 0;
  std::int64_t bytes = 0;
  std::int64_t directories = 0;
};

AreaCount CountArea(std::string_view fileDir) {
  // Leading backslashes are dropped because the pattern below adds its own separator. With station
  // directory "C:\QX", area "FILES" and directory "\TXT", the search runs over
  // "C:\QX\FILES\TXT\*.*".
  AreaCount count;
  while (!fileDir.empty() && fileDir.front() == '\\') fileDir.remove_prefix(1);
  // A directory that climbs out of the area counts nothing.
  for (std::string_view rest = fileDir; !rest.empty();) {
    // Each piece between backslashes is compared as a whole, so "A..B" passes while "TXT\.." stops
    // at its second piece. When no backslash is left, substr takes all of the rest, so the last
    // piece is compared too before the loop ends.
    const std::size_t slash = rest.find('\\');
    if (rest.substr(0, slash) == "..") return count;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  const StationSettings& s = TheStationFacts().Settings();
  std::string pattern = s.stationDirectory + "\\" + s.fileArea;
  if (!fileDir.empty()) pattern += "\\" + std::string(fileDir);
  pattern += "\\*.*";
  dos::SearchRec rec;
  // Volume labels are masked out of the search because they would otherwise be counted as files.
  // If FindFirst returns anything but kOk, the body never runs and all three counts stay 0.
  for (int r = dos::FindFirst(pattern, dos::kAnyFile & ~dos::kVolumeId, &rec); r == dos::kOk; r = dos::FindNext(&rec)) {
    if (rec.name == "." || rec.name == "..") continue;
    if ((rec.attributes & dos::kDirectory) != 0) {
      ++count.directories;
    } else {
      ++count.files;
      count.bytes += rec.size;
    }
  }
  dos::FindClose(&rec);
  return count;
}

std::int64_t FreeBytesOfStationDrive() {
  const std::string& dir = TheStationFacts().Settings().stationDirectory;
  // Only a path that begins like "C:" supplies a drive letter; otherwise DiskFree receives 0.
  const char drive = dir.size() >= 2 && dir[1] == ':' ? dir[0] : 0;
  const std::int64_t free = dos::DiskFree(drive);
  // A negative result from DiskFree is shown as 0, so the text never holds a negative size.
  return free < 0 ? 0 : free;
}

// The earlier time goes first. Should the difference come out negative, DurationPart counts it as
// 0.
std::int64_t SecondsSince(platform::DosDateTime t) { return platform::DurationSeconds(t, platform::TheClock().Now()); }

// --- The rows ---------------------------------------------------------------

std::string Percent(Code&) { return "%"; }
std::string Expect(Code& c) { return Channel(c) != nullptr ? Channel(c)->expect : std::string(); }
std::string CarriageReturn(Code&) { return "\r"; }

// The index is a template argument so that each digit has its own function of the plain Handler
// type, which kRows can store. N is not checked at run time and must stay below kScriptVariables.
template <std::size_t N>
std::string ScriptVariable(Code& c) {
  return c.context.variables != nullptr ? (*c.context.variables)[N] : std::string();
}

std::string TotalConnections(Code& c) {
  return Channel(c) != nullptr ? std::to_string(Channel(c)->user.totalconn) : std::string();
}

std::string Arguments(Code& c) {
  const std::string_view all =
      c.context.arguments != nullptr ? std::string_view(*c.context.arguments) : std::string_view();
  if (!c.hasSelector) return {};
  if (c.selector == '0') return std::string(all);
  // With the arguments "load test.txt", selector '2' gives "test.txt". A word number past the last
  // word gives nothing.
  if (c.selector >= '1' && c.selector <= '9') return std::string(Word(all, static_cast<std::size_t>(c.selector - '0')));
  // Any other character is not consumed: Expand does not step over it and scans it next. In "%B%N"
  // the second "%" is first taken as the selector, then given back, so "%N" is still replaced.
  c.keepSelector = true;
  return {};
}

std::string Call(Code& c) {
  // The remote call may carry a digipeater path, and the first word leaves it out: "XX0XX-7 via
  // YY0YY" gives "XX0XX-7".
  return Channel(c) != nullptr ? std::string(Word(Channel(c)->remoteCall, 1)) : std::string();
}

std::string DirectionLetter(Code& c) {
  if (Channel(c) == nullptr) return {};
  switch (Channel(c)->direction) {
    case kOutgoing: return "O";
    case kIncoming: return "I";
    case kNode: return "N";
    default: return {};
  }
}

std::string Equipment(Code& c) {
  const ChannelRecord* ch = Channel(c);
  // These two counts belong to the whole station, so they are answered before the channel is
  // tested for null.
  switch (c.selector) {
    case 'B': return std::to_string(TheChannelTable().Count());
    case 'M': return std::to_string(tnc::ThePortTable().Count());
    default: break;
  }
  if (ch == nullptr) return WithoutChannel(c, "CINOoPpci");
  // I, N, O and P describe the port of the channel itself, while i, o, p and c take a port number
  // from the text in expect. O and o count only node channels; c counts every channel on the port.
  // A number in expect that names no port makes i and p empty.
  switch (c.selector) {
    case 'C': return std::to_string(ch->tncChannel);
    case 'I': return PortName(ch->Port());
    case 'N': return std::to_string(ch->port);
    case 'O': return std::to_string(ChannelsOnPort(ch->port, true));
    case 'o': return std::to_string(ChannelsOnPort(NumberOf(ch->expect), true));
    case 'P': return PortKind(ch->Port());
    case 'p': return PortKind(PortNamedBy(ch->expect));
    case 'c': return std::to_string(ChannelsOnPort(NumberOf(ch->expect), false));
    case 'i': return PortName(PortNamedBy(ch->expect));
    default: return SelectorItself(c);
  }
}

std::string ScriptFlag(Code& c) {
  if (Channel(c) == nullptr) return {};
  if (!c.hasSelector || c.selector < '1' || c.selector > '8') return "0";  // no such flag is set
  // Flag '1' is bit 0. With flags equal to 5, selectors '1' and '3' give "1" and the others give
  // "0". The range test above has to come first, as it keeps the shift between 0 and 7.
  return Flag((Channel(c)->flags >> (c.selector - '1')) & 1);
}

std::string ConnectText(Code& c) { return Channel(c) != nullptr ? Channel(c)->user.ctext : std::string(); }

std::string Heard(Code& c) {
  switch (c.selector) {
    case 'A': {
      std::size_t active = 0;
      // Heard() returns the list by value, and the range loop keeps that temporary list alive
      // until it ends.
      for (const HeardStation& h : TheStationFacts().Heard()) active += h.active ? 1 : 0;
      return std::to_string(active);
    }
    case 'T': return std::to_string(TheStationFacts().Heard().size());
    default: return SelectorItself(c);
  }
}

std::string CommandName(Code& c) { return Channel(c) != nullptr ? Channel(c)->commandName : std::string(); }
std::string Mode(Code& c) { return Channel(c) != nullptr ? cp437::Cut(Channel(c)->user.mode, 1) : std::string(); }
std::string Level(Code& c) {
  return Channel(c) != nullptr ? std::string(1, Channel(c)->EffectiveLevel()) : std::string();
}
std::string MyCall(Code& c) { return Channel(c) != nullptr ? Channel(c)->myCall : std::string(); }
std::string Name(Code& c) { return Channel(c) != nullptr ? Channel(c)->user.name : std::string(); }
std::string Compress(Code& c) { return Channel(c) != nullptr ? Flag(Channel(c)->compress) : std::string(); }
std::string ChannelNumber(Code& c) {
  return Channel(c) != nullptr ? std::to_string(Channel(c)->ContentCode) : std::string();
}

std::string LastConnectionDate(Code& c) {
  return Channel(c) != nullptr ? DatePart(Channel(c)->user.lasttime, c.selector) : std::string();
}
std::string Registered(Code& c) { return Channel(c) != nullptr ? Flag(!Channel(c)->user.unregistered) : std::string(); }
std::string LastKeyDate(Code& c) { return DatePart(TheStationFacts().LastKeyTime(), c.selector); }
std::string ConnectDate(Code& c) {
  return Channel(c) != nullptr ? DatePart(Channel(c)->user.connectTime, c.selector) : std::string();
}
std::string CommandLead(Code& c) { return Channel(c) != nullptr ? Channel(c)->commandLead : std::string(); }

std::string Station(Code& c) {
  const StationFacts& facts = TheStationFacts();
  switch (c.selector) {
    case 'D': return facts.Settings().stationDirectory;
    case 'E': return std::string(1, ExecMode());
    case 'M': return std::to_string(facts.FreeMemoryKb());
    case 'Q': {
      // A limit of 0 switches this flag off. Idle time is cut to whole minutes and must exceed the
      // limit, so with a limit of 10 the flag is still "0" at 659 seconds and becomes "1" at 660.
      const std::uint16_t leave = facts.Settings().sysop_timeleave;
      const std::int64_t minutes = SecondsSince(facts.LastKeyTime()) / kSecondsPerMinute;
      return Flag(leave != 0 && minutes > leave);
    }
    case 'V': return facts.VersionText();
    default: return SelectorItself(c);
  }
}

std::string Place(Code& c) { return Channel(c) != nullptr ? Channel(c)->user.place : std::string(); }
std::string TextDir(Code& c) { return Channel(c) != nullptr ? Channel(c)->textDir : std::string(); }
std::string NodeCapped(Code& c) {
  return Channel(c) != nullptr ? Flag(Channel(c)->levelCap != kNoLevelCap) : std::string();
}

std::string Transfer(Code& c) {
  if (Channel(c) == nullptr) return WithoutChannel(c, "TAFSPB");
  const UserRecord& u = Channel(c)->user;
  switch (c.selector) {
    case 'T': return std::to_string(u.filetype);
    case 'A': return std::to_string(u.fileactive);
    case 'F': return u.Filename;
    case 'S': return std::to_string(u.Filesize);
    case 'P': return std::to_string(u.filepos);
    case 'B': return std::to_string(u.transferStart);
    default: return SelectorItself(c);
  }
}

std::string TotalTime(Code& c) {
  return Channel(c) != nullptr ? DurationPart(Channel(c)->user.totaltime, c.selector) : std::string();
}
std::string Path(Code& c) {
  return Channel(c) != nullptr ? std::string(Digipeaters(Channel(c)->remoteCall)) : std::string();
}

std::string Information(Code& c) {
  const auto& info = TheStationFacts().Settings().information;
  // Entries are cut to the information width when they are read, so a longer setting never reaches
  // the text in full.
  auto text = [&](StationInformation i) {
    return cp437::Cut(info[static_cast<std::size_t>(i)], StationSettings::kInformationWidth);
  };
  switch (c.selector) {
    case 'n': return text(kInfName);
    // The temporary text lives until the end of this statement, so the view that Word returns is
    // copied in time.
    case 'N': return std::string(Word(text(kInfName), 1));
    case 'P': return text(kInfPlace);
    case 'L': return text(kInfLocator);
    case 'H': return text(kInfBBS);
    case 'F': return text(kInfFreq);
    case 'C': return text(kInfCall);
    case 'A': return text(kInfAnt);
    case 'T': return text(kInfTran);
    case 'S': return text(kInfSys);
    case 'B': return text(kInfBaddr);
    default: return SelectorItself(c);
  }
}

std::string Files(Code& c) {
  switch (c.selector) {
    case 'f': return std::to_string(FreeBytesOfStationDrive());
    case 'F':
    case 'S':
    case 'D': {
      if (Channel(c) == nullptr) return {};
      // A single pass over the directory gathers all three figures and the selector picks one.
      // Nothing is kept for later, so a text that uses F, S and D reads the directory three times.
      const AreaCount n = CountArea(Channel(c)->fileDir);
      return std::to_string(c.selector == 'F' ? n.files : c.selector == 'S' ? n.bytes : n.directories);
    }
    default: return SelectorItself(c);
  }
}

std::string BaseCall(Code& c) {
  return Channel(c) != nullptr ? std::string(WithoutSsid(Word(Channel(c)->remoteCall, 1))) : std::string();
}
std::string Link(Code& c) { return Channel(c) != nullptr ? std::to_string(Channel(c)->link) : std::string(); }

// Asks the TNC: only when the code is used.
std::string TncCall(Code& c) {
  if (Channel(c) == nullptr) return {};
  // Each use of this variable sends a command through the channel. An answer with any code other
  // than kAnswerText gives an empty value, so its text is not inserted.
  const tnc::Answer answer = Channel(c)->Command("I");
  return answer.code == tnc::kAnswerText ? answer.text : std::string();
}

std::string NowDate(Code& c) { return DatePart(platform::TheClock().Now(), c.selector); }

// A channel a node connect may take on the port in "*".
std::string NodeChannel(Code& c) {
  const ChannelRecord* self = Channel(c);
  if (self == nullptr) return {};
  const std::int64_t port = NumberOf(self->expect);
  const ChannelTable& table = TheChannelTable();
  // The search runs in table order and the first match wins. Channels on other ports and channels
  // not marked for node connects are passed over.
  for (int n = 1; n <= table.Count(); ++n) {
    const ChannelRecord* o = table.Channel(n);
    if (o == nullptr || o->port != port || !o->nodeChannel) continue;
    // A connected channel still qualifies when it and this one name each other as link partners.
    // If this channel is 3 with link 5, and channel 5 has link 3, the answer can be "5" although 5
    // is busy. A link set on one side only is not enough.
    if (!o->IsConnected() || (o->link == self->ContentCode && self->link == o->ContentCode))
      return std::to_string(o->ContentCode);
  }
  // No channel on the port qualified. This differs from the empty text given when there is no
  // macro channel at all.
  return "255";
}

std::string SinceLastConnection(Code& c) {
  return Channel(c) != nullptr ? DurationPart(SecondsSince(Channel(c)->user.lasttime), c.selector) : std::string();
}
std::string FileDir(Code& c) { return Channel(c) != nullptr ? Channel(c)->fileDir : std::string(); }
std::string SinceLastKey(Code& c) { return DurationPart(SecondsSince(TheStationFacts().LastKeyTime()), c.selector); }
std::string SinceConnect(Code& c) {
  return Channel(c) != nullptr ? DurationPart(SecondsSince(Channel(c)->user.connectTime), c.selector) : std::string();
}

using Handler = std::string (*)(Code&);

// The selector flag has to agree with the handler: Value clears the selector for rows marked
// false, so a handler that reads one would see only 0 there.
struct Row {
  char letter;
  bool selector;  // the variable reads the character after its letter
  Handler value;
};

// Every variable, by its letter.
constexpr Row kRows[] = {
    {'%', false, Percent},
    {'*', false, Expect},
    {'>', false, CarriageReturn},
    {'0', false, ScriptVariable<0>},
    {'1', false, ScriptVariable<1>},
    {'2', false, ScriptVariable<2>},
    {'3', false, ScriptVariable<3>},
    {'4', false, ScriptVariable<4>},
    {'5', false, ScriptVariable<5>},
    {'6', false, ScriptVariable<6>},
    {'7', false, ScriptVariable<7>},
    {'8', false, ScriptVariable<8>},
    {'9', false, ScriptVariable<9>},
    {'A', false, TotalConnections},
    {'B', true, Arguments},
    {'C', false, Call},
    {'D', false, DirectionLetter},
    {'E', true, Equipment},
    {'F', true, ScriptFlag},
    {'G', false, ConnectText},
    {'H', true, Heard},
    {'J', false, CommandName},
    {'K', false, Mode},
    {'L', false, Level},
    {'M', false, MyCall},
    {'N', false, Name},
    {'O', false, Compress},
    {'P', false, ChannelNumber},
    {'Q', true, LastConnectionDate},
    {'R', false, Registered},
    {'S', true, LastKeyDate},
    {'T', true, ConnectDate},
    {'U', false, CommandLead},
    {'V', true, Station},
    {'W', false, Place},
    {'X', false, TextDir},
    {'Y', false, NodeCapped},
    {'Z', true, Transfer},
    {'a', true, TotalTime},
    {'c', false, Path},
    {'e', true, Information},
    {'f', true, Files},
    {'i', false, BaseCall},
    {'l', false, Link},
    {'m', false, TncCall},
    {'n', true, NowDate},
    {'p', false, NodeChannel},
    {'q', true, SinceLastConnection},
    {'r', false, FileDir},
    {'s', true, SinceLastKey},
    {'t', true, SinceConnect},
};

// Letters are case-sensitive and the first matching row wins, so a second row with the same letter
// would never be reached. The pointer stays valid, as it refers to the constant table.
const Row* Find(char letter) {
  for (const Row& row : kRows) {
    if (row.letter == letter) return &row;
  }
  return nullptr;
}

}  // namespace

// An unknown letter takes no selector, so the character after it stays in the text: "%zA" comes
// out as "?zA".
bool TakesSelector(char letter) {
  const Row* row = Find(letter);
  return row != nullptr && row->selector;
}

std::string Value(char letter, Code& code) {
  const Row* row = Find(letter);
  if (row == nullptr) return std::string("?") + letter;
  // The selector fields are settled before the call, whatever the caller left in them. Clearing
  // hasSelector also tells Expand to step over no further character. When the text ended after the
  // letter, selector 0 matches no case in the handlers' switches.
  if (!row->selector) {
    code.hasSelector = false;
    code.selector = 0;
  } else if (!code.hasSelector) {
    code.selector = 0;
  }
  // Handlers may return text of any length; the cut here applies to all of them, so none has to
  // limit its own value.
  return cp437::Cut(row->value(code), kExpandMax);
}

}  // namespace qx::channel::variables

namespace qx::channel {

// The sign comes before the "$", so "-$10" reads as -16, and "$1F" reads as 31. A lone sign or a
// lone "$" gives 0, as does "12 ", because a blank after the digits is not a digit.
std::int64_t NumberOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  int base = 10;
  // The increment steps over either sign, while only a minus sets negative.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return 0;
  std::int64_t n = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    int digit;
    if (ch >= '0' && ch <= '9') {
      digit = ch - '0';
    } else if (base == 16 && ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    } else if (base == 16 && ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else {
      // One wrong character voids the whole number instead of ending it: "12a" is 0, while "$12a"
      // is 298.
      return 0;
    }
    // Growth stops at the limit but the loop goes on, so that a wrong character further along
    // still gives 0. A value below 10^12 times 16 plus a digit stays near 1.6 * 10^13, far inside
    // 64 bits, so this step cannot overflow.
    if (n < variables::kNumberLimit) n = n * base + digit;
  }
  // The last step can overshoot: thirteen nines arrive here as 9999999999999 and are held at
  // 10^12. The sign is applied afterwards, which makes the limit the same in both directions.
  if (n > variables::kNumberLimit) n = variables::kNumberLimit;
  return negative ? -n : n;
}

}  // namespace qx::channel
