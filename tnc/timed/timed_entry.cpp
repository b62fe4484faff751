#include "tnc/timed/timed_entry.h"

#include <array>
#include <cctype>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"

namespace qx::tnc {
namespace {

constexpr char kNotSetLetter = '\xFE';
// Pads the calls of a pair to their width in the list.
constexpr char kCallPad = '\xFA';

struct TypeShown {
  std::uint8_t type;
  char letter;
  std::string (*describe)(const TimedEntry&);
};

std::string Padded(const std::string& call) {
  std::string out = call.substr(0, TimedEntry::kCallWidth);
  out.append(TimedEntry::kCallWidth - out.size(), kCallPad);
  return out;
}

constexpr std::array<TypeShown, 3> kTypes{{
    {kTypePair, 'C', [](const TimedEntry& e) { return Padded(e.firstCall) + Padded(e.secondCall) + " \"" + e.content + "\""; }},
    {kTypeInterval, 'I',
     [](const TimedEntry& e) {
       return std::to_string(e.interval) + " min. (" + std::to_string(e.countdown) + ")";
     }},
    {kTypeTime, 'T', [](const TimedEntry& e) { return e.time; }},
}};

const TypeShown* Shown(std::uint8_t type) {
  for (const TypeShown& t : kTypes)
    if (t.type == type) return &t;
  return nullptr;
}

// An argument of a format text: a "|" in it would start the next one.
std::string Argument(std::string s) {
  for (char& c : s)
    if (c == '|') c = '\xB3';
  return s;
}

bool Digits(const std::string& s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

char TypeLetter(std::uint8_t type) {
  const TypeShown* t = Shown(type);
  return t != nullptr ? t->letter : kNotSetLetter;
}

std::string Describe(const TimedEntry& e) {
  const TypeShown* t = Shown(e.type);
  return t != nullptr ? t->describe(e) : std::string();
}

std::string TimedLine(const TimedEntry& e) {
  return Fill(TheCatalog().FormatText(text::kFmtTimedEntry), std::string(1, TypeLetter(e.type)) + "|" +
                                                                 Argument(Describe(e)) + "|" + std::to_string(e.count) +
                                                                 "|" + std::to_string(e.channel) + "|" + Argument(e.name));
}

std::string TimeOfDay(const std::string& typed) {
  std::string digits = typed;
  if (digits.size() == 5 && digits[2] == ':') digits.erase(2, 1);
  if (digits.size() != 4 || !Digits(digits)) return {};
  const int hours = std::stoi(digits.substr(0, 2));
  const int minutes = std::stoi(digits.substr(2, 2));
  if (hours > 23 || minutes > 59) return {};
  return digits.substr(0, 2) + ":" + digits.substr(2, 2);
}

}  // namespace qx::tnc
