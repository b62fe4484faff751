/*
 * Turns the written name of a key into its 16-bit code. ParseKeyName tries the forms in a fixed
 * order: a leading digit means a number, then comes a single character of the code page, with or
 * without quotes, and last a name compared in upper case. The name list is built on first use and
 * only read afterwards. The caller's code is written only when a key was found.
 */
#include "messages/key_names.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "toolkit/key_codes.h"

namespace qx {
namespace {

namespace key = tk::key;

struct KeyName {
  std::string name;  // upper case
  int code;
};

std::vector<KeyName> BuildKeyNames() {
  std::vector<KeyName> keys = {
      {"NONE", key::kNone},          {"BACKSPACE", key::kBackspace},     {"TAB", key::kTab},
      {"CTRL-ENTER", key::kCtrlEnter}, {"ENTER", key::kEnter},           {"ESC", key::kEsc},
      {"SPACE", key::kSpace},        {"CTRL-BACKSPACE", key::kCtrlBackspace},
      {"ALT-ESC", key::kAltEsc},     {"ALT-BACKSPACE", key::kAltBackspace},
      {"SHIFT-TAB", key::kShiftTab}, {"ALT-ENTER", key::kAltEnter},      {"CTRL-TAB", key::kCtrlTab},
      {"ALT-MINUS", key::kAltMinus}, {"ALT-EQUALS", key::kAltEquals},
      {"CTRL-LEFT", key::kCtrlLeft}, {"CTRL-RIGHT", key::kCtrlRight},    {"CTRL-END", key::kCtrlEnd},
      {"CTRL-PGDN", key::kCtrlPgDn}, {"CTRL-HOME", key::kCtrlHome},      {"CTRL-PGUP", key::kCtrlPgUp},
      {"CTRL-UP", key::kCtrlUp},     {"CTRL-DOWN", key::kCtrlDown},      {"CTRL-INS", key::kCtrlIns},
      {"CTRL-DEL", key::kCtrlDel},
  };
  for (char c = 'A'; c <= 'Z'; ++c) {
    keys.push_back({std::string("ALT-") + c, key::Alt(c)});
    keys.push_back({std::string("CTRL-") + c, key::Ctrl(c)});
  }
  for (int d = 0; d <= 9; ++d) keys.push_back({"ALT-" + std::to_string(d), key::AltDigit(d)});
  for (int n = 1; n <= 12; ++n) {
    const std::string number = std::to_string(n);
    keys.push_back({"F" + number, key::F(n)});
    keys.push_back({"SHIFT-F" + number, key::ShiftF(n)});
    keys.push_back({"CTRL-F" + number, key::CtrlF(n)});
    keys.push_back({"ALT-F" + number, key::AltF(n)});
  }
  const std::pair<const char*, int> pad[] = {
      {"HOME", key::kHome}, {"UP", key::kUp},   {"PGUP", key::kPgUp}, {"LEFT", key::kLeft}, {"RIGHT", key::kRight},
      {"END", key::kEnd},   {"DOWN", key::kDown}, {"PGDN", key::kPgDn}, {"INS", key::kIns},   {"DEL", key::kDel}};
  for (const auto& [name, code] : pad) {
    keys.push_back({name, code});
    // The pad keys get their Alt and Shift codes by a fixed offset; their Ctrl codes follow no
    // such rule here and are listed one by one above.
    keys.push_back({std::string("ALT-") + name, code + key::kAltOffset});
    keys.push_back({std::string("SHIFT-") + name, code + key::kShiftOffset});
  }
  const std::pair<const char*, const char*> aliases[] = {
      {"ESCAPE", "ESC"}, {"RETURN", "ENTER"}, {"PAGEUP", "PGUP"}, {"PAGEDOWN", "PGDN"},
      {"INSERT", "INS"}, {"DELETE", "DEL"}};
  for (const auto& [alias, name] : aliases) {
    // The loop runs over a copy because push_back may move the elements of `keys` and would
    // invalidate an iterator into it.
    for (const KeyName& k : std::vector<KeyName>(keys)) {
      if (k.name == name) keys.push_back({alias, k.code});
    }
  }
  return keys;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The whole text must be a number from 0 to 65535: "0x1B" gives 27, while "12a" and "70000" are
// refused. A bare "0x" is read as decimal and fails at the "x".
bool ParseNumber(std::string_view text, std::uint16_t* code) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return false;
  *code = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

bool ParseKeyName(std::string_view text, std::uint16_t* code) {
  if (text.empty()) return false;
  if (text[0] >= '0' && text[0] <= '9') return ParseNumber(text, code);
  if (text.size() >= 3 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  // One character: its code in the code page, whatever its UTF-8 length.
  const std::string single = cp437::FromUtf8(text);
  // A "?" from the conversion counts only when the text itself is "?"; otherwise it stands for a
  // character the code page lacks, and the text goes on to the name search.
  if (single.size() == 1 && (single[0] != '?' || text == "?")) {
    *code = static_cast<std::uint8_t>(single[0]);
    return true;
  }
  static const std::vector<KeyName> keys = BuildKeyNames();
  const std::string upper = Upper(text);
  for (const KeyName& entry : keys) {
    if (entry.name == upper) {
      *code = static_cast<std::uint16_t>(entry.code);
      return true;
    }
  }
  return false;
}

}  // namespace qx
