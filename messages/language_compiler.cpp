// The language source compiler: one pass over the lines builds every item's
// bytes; the layout then puts the header and the four tables first (they
// must lie in the first 64 KB) and the items after them.
#include "messages/language_compiler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "messages/key_names.h"
#include "messages/language_text.h"
#include "messages/message_catalog.h"

namespace qx {
namespace {

// Layout writes this offset in the table entry of a number that has no item.
constexpr std::uint32_t kNoItem = 0xFFFFFFFF;
constexpr int kMaxNumber = 16383;  // four tables of such entries still fit in 64 KB
// The header holds each table's start as a 16-bit word, so a table starting further on could not
// be addressed.
constexpr std::size_t kTableArea = 65536;
constexpr std::size_t kMaxErrors = 50;
constexpr std::size_t kMaxCounted = 255;
constexpr int kMaxQuestionButtons = 9;
constexpr int kMaxHelpLinks = 20;
constexpr std::size_t kTemplateRoom = 25;  // bytes 5..30 of a template field

// One source line cut into the words before " = " and the value after it.
struct Line {
  // Counts from 1; Error takes 0 to mean a message that belongs to no line.
  int number = 0;
  bool indented = false;
  // A quoted word is one entry, blanks included, and keeps its quotes; ParseFields relies on them
  // to recognise a mask.
  std::vector<std::string> words;
  // Tells "= " with nothing after it from a line with no "=" at all, since `value` is empty in
  // both cases.
  bool hasValue = false;
  std::string value;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// False for a blank or comment line; `error` is set for a broken one.
bool SplitLine(std::string_view text, Line* line, std::string* error) {
  // Lines are cut at the line feed alone, so a file with CR LF endings leaves a carriage return
  // here.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line->indented = !text.empty() && IsBlank(text[0]);
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // A "#" starts a comment only as the first character after the indentation; further on it is
  // ordinary text.
  if (i == text.size() || text[i] == '#') return false;
  while (i < text.size()) {
    const std::size_t start = i;
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // The character after a backslash is stepped over, so an escaped quote does not end the
        // word. A backslash at the very end takes `i` one past the text, which is why the test
        // below is ">=".
        if (text[i] == '\\') ++i;
      }
      if (i >= text.size()) {
        *error = "a quoted text without its closing quote";
        // True with `error` set makes Run report the line; false would pass it over like a
        // comment.
        return true;
      }
      ++i;
    } else {
      while (i < text.size() && !IsBlank(text[i])) ++i;
    }
    std::string_view word = text.substr(start, i - start);
    while (i < text.size() && IsBlank(text[i])) ++i;
    // Only an "=" standing as a word of its own ends the words, so "a=b" stays one word. The rest
    // is kept as written, quotes and inner blanks included, and is decoded later by the handler
    // that wants text.
    if (word == "=") {
      std::string_view value = text.substr(i);
      while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
      line->hasValue = true;
      line->value = std::string(value);
      return true;
    }
    line->words.emplace_back(word);
  }
  return true;
}

// The string form used throughout the file: a length byte, then the bytes, so "Yes" becomes 3,
// 'Y', 'e', 's'. The caller must have checked for at most 255 bytes, or the length byte would
// wrap.
std::string Counted(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

// Low byte first: 301, which is 0x012D, is stored as 2D 01.
void PutWord(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void PutLong(std::string& out, std::uint32_t value) {
  PutWord(out, static_cast<std::uint16_t>(value & 0xFFFF));
  PutWord(out, static_cast<std::uint16_t>(value >> 16));
}

// A decimal number, or a hexadecimal one after "0x".
bool ParseInteger(std::string_view word, long long* value) {
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty()) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *value, base);
  return error == std::errc() && end == word.data() + word.size();
}

// kNone means both that no item has been opened yet and that the last header was refused; PartLine
// tells the two apart by the errors so far.
enum class ItemKind { kNone, kMessage, kQuestion, kHelp, kBlock, kDialog, kBlock99 };

// The parts of block 99 in the order the file holds them.
struct Block99Group {
  const char* keyword;
  int first;
  int count;
};
// HeaderLine takes keywords and number ranges from this table, and Run uses its order both to look
// for missing entries and to join the groups, so moving a row changes the bytes of block 99.
constexpr Block99Group kBlock99Groups[] = {
    {"fixed", 1, MessageCatalog::kFixedTexts},
    {"linkstate", 0, MessageCatalog::kLinkStates},
    {"format", 0, MessageCatalog::kFormatTexts},
    {"tone", 1, MessageCatalog::kToneSequences},
};

// Fields a dialog control line may carry, after its keyword.
struct Fields {
  // An empty optional means the field was not written. ParseFields uses this to refuse a field
  // given twice, and AddControl to find missing and unwanted ones.
  std::optional<std::pair<long long, long long>> at;
  std::optional<long long> width, height, max;
  std::optional<std::pair<long long, long long>> range;
  std::optional<std::uint16_t> key;
  std::optional<std::string> mask;
  std::optional<std::string> data;
};

struct ControlForm {
  const char* keyword;
  std::uint8_t kind;  // 0: "other", the kind is the first word
  std::vector<std::string> required;
  std::vector<std::string> optional;
};

// These keywords must match the control keywords in PartLine: AddControl looks its form up here
// and uses the result without testing for none.
const std::vector<ControlForm>& ControlForms() {
  static const std::vector<ControlForm> forms = {
      {"button", kButton, {"at"}, {"key"}},
      {"text-field", kTextField, {"at", "width"}, {"max"}},
      {"number-field", kNumberField, {"at", "width", "range"}, {}},
      {"template-field", kTemplateField, {"at", "mask"}, {}},
      {"check-boxes", kCheckBoxGroup, {"at", "width", "height"}, {}},
      {"radio-buttons", kRadioGroup, {"at", "width", "height"}, {}},
      {"list", kList, {"at", "width", "height"}, {}},
      {"other", 0, {}, {"at", "data"}},
  };
  return forms;
}

// Holds the state of one run. A header line opens item_, indented lines add to it, and the next
// header or the end of the source makes Finish turn it into bytes in one of the tables. Faults are
// collected instead of ending the run, so that one pass reports many of them. Nothing resets the
// tables or the errors, so each source needs a new object.
class Compiler {
 public:
  bool Run(std::string_view source, std::string* out, std::string* error);

 private:
  // The item being read, kept in pieces because the number of buttons, links or controls is known
  // only when it ends.
  struct Item {
    ItemKind kind = ItemKind::kNone;
    int number = 0;
    int line = 0;
    std::string title;
    std::vector<std::string> lines;
    std::vector<std::string> tail;  // button or link strings
    // dialogs
    std::optional<std::array<std::uint8_t, 4>> window;
    int focus = 0;
    // Zero when no focus line was given, in which case Finish picks the focus.
    int focusLine = 0;
    // Controls and their items in file order, still without length bytes; Finish adds those.
    std::vector<std::string> records;
    // Counted apart from `records`, which also holds the items, because a focus number counts
    // controls only.
    int controls = 0;
    // An index and not a pointer, since adding records may move them in memory.
    int group = -1;  // record index of the last control when it takes items
    int groupLine = 0;
  };
  // The line is kept so that a second definition can name the first.
  struct Stored {
    std::string bytes;
    int line = 0;
  };
  using PartHandler = void (Compiler::*)(const Line&);

  void Error(int line, const std::string& text);
  void HeaderLine(const Line& line);
  void PartLine(const Line& line);
  void Finish();
  void Store(std::map<int, Stored>& table, const char* what, std::string bytes);
  bool Value(const Line& line, std::string* text);
  bool Byte(const Line& line, const std::string& word, const char* what, long long* value);
  bool Key(const Line& line, const std::string& word, std::uint16_t* code);

  void AddQuestionLine(const Line& line);
  void AddHelpLine(const Line& line);
  void AddBlockLine(const Line& line);
  void AddQuestionButton(const Line& line);
  void AddHelpLink(const Line& line);
  void SetWindow(const Line& line);
  void SetFocus(const Line& line);
  void AddControl(const Line& line);
  void AddItem(const Line& line);
  void AddBodyLine(const Line& line, int terminatorLimit);
  bool ParseFields(const Line& line, std::size_t from, Fields* fields);

  std::string Layout();

  std::vector<std::string> errors_;
  Item item_;
  // Ordered maps: Layout takes the last key as the size of a table. Help texts go into blocks_ as
  // well.
  std::map<int, Stored> questions_, blocks_, messages_, dialogs_;
  std::map<std::string, std::map<int, Stored>> block99_;
};

// After 50 errors one closing remark is added, and the list stays at 51 entries however many more
// follow.
void Compiler::Error(int line, const std::string& text) {
  if (errors_.size() > kMaxErrors) return;
  if (errors_.size() == kMaxErrors) {
    errors_.push_back("(more errors not shown)");
    return;
  }
  errors_.push_back(line > 0 ? "line " + std::to_string(line) + ": " + text : text);
}

// The limit applies to the decoded bytes and not to the text as written, because those are what
// the length byte counts.
bool Compiler::Value(const Line& line, std::string* text) {
  std::string why;
  if (!DecodeSourceText(line.value, text, &why)) {
    Error(line.number, why);
    return false;
  }
  if (text->size() > kMaxCounted) {
    Error(line.number, "the text is " + std::to_string(text->size()) + " bytes long; its length byte holds at most 255");
    return false;
  }
  return true;
}

bool Compiler::Byte(const Line& line, const std::string& word, const char* what, long long* value) {
  if (!ParseInteger(word, value) || *value < 0 || *value > 255) {
    Error(line.number, std::string("bad ") + what + " '" + word + "' (0 to 255)");
    return false;
  }
  return true;
}

bool Compiler::Key(const Line& line, const std::string& word, std::uint16_t* code) {
  if (ParseKeyName(word, code)) return true;
  Error(line.number, "unknown key '" + word + "'");
  return false;
}

// Files the bytes under the number of item_, so it must run before item_ is cleared. emplace
// leaves an existing entry alone, so the first definition stays and the second is reported. A help
// text and a block with the same number collide here too.
void Compiler::Store(std::map<int, Stored>& table, const char* what, std::string bytes) {
  const auto [place, added] = table.emplace(item_.number, Stored{std::move(bytes), item_.line});
  if (!added) {
    Error(item_.line, std::string(what) + " " + std::to_string(item_.number) + " is already defined at line " +
                          std::to_string(place->second.line));
  }
}

void Compiler::HeaderLine(const Line& line) {
  // The previous item ends only when the next header arrives, so it must be stored before item_ is
  // overwritten.
  Finish();
  item_ = Item{};
  item_.line = line.number;
  const std::string& keyword = line.words[0];
  static const std::pair<const char*, ItemKind> kKinds[] = {
      {"message", ItemKind::kMessage}, {"question", ItemKind::kQuestion}, {"help", ItemKind::kHelp},
      {"block", ItemKind::kBlock},     {"dialog", ItemKind::kDialog},
  };
  for (const auto& [name, kind] : kKinds) {
    if (keyword == name) item_.kind = kind;
  }
  const Block99Group* group = nullptr;
  for (const Block99Group& g : kBlock99Groups) {
    if (keyword == g.keyword) group = &g;
  }
  if (group != nullptr) item_.kind = ItemKind::kBlock99;
  // Leaving the kind at kNone lets the indented lines below a bad header pass without an error for
  // each one. The other refusals here set it back to kNone for the same reason.
  if (item_.kind == ItemKind::kNone) {
    Error(line.number, "unknown item '" + keyword + "' (message, question, help, block, dialog, fixed, linkstate, "
                                                     "format, tone)");
    return;
  }
  long long number = 0;
  if (line.words.size() != 2 || !ParseInteger(line.words[1], &number)) {
    Error(line.number, keyword + " needs one number");
    item_.kind = ItemKind::kNone;
    return;
  }
  // A group with first 0 and count 16 would accept 0 to 15; items outside block 99 take 1 to
  // 16383.
  const long long first = group != nullptr ? group->first : 1;
  const long long last = group != nullptr ? group->first + group->count - 1 : kMaxNumber;
  if (number < first || number > last) {
    Error(line.number, keyword + " number " + line.words[1] + " is outside " + std::to_string(first) + " to " +
                           std::to_string(last));
    item_.kind = ItemKind::kNone;
    return;
  }
  item_.number = static_cast<int>(number);
  // Number 99 is kept free because Run puts the assembled block 99 in the same table, where it
  // would overwrite an item of that number.
  if ((item_.kind == ItemKind::kBlock || item_.kind == ItemKind::kHelp) && number == 99) {
    Error(line.number, "block 99 is made of the fixed, linkstate, format and tone entries");
    item_.kind = ItemKind::kNone;
    return;
  }

  std::string text;
  switch (item_.kind) {
    // Messages and block 99 entries are complete on their header line and are stored at once.
    // Their kind stays set, so Finish skips them and PartLine can refuse indented lines under
    // them.
    case ItemKind::kMessage:
      if (!line.hasValue) {
        Error(line.number, "a message needs '= text'");
      } else if (Value(line, &text)) {
        Store(messages_, "message", Counted(text));
      }
      break;
    case ItemKind::kBlock99:
      if (!line.hasValue) {
        Error(line.number, keyword + " needs '= " + (keyword == "tone" ? "bytes'" : "text'"));
        break;
      }
      if (keyword == "tone") {
        // The bytes are separated by blanks or tabs, and a run of them only yields empty words
        // that are skipped. "0x0A 10" gives two bytes, both 10.
        std::string_view rest = line.value;
        while (!rest.empty()) {
          const std::size_t end = rest.find_first_of(" \t");
          const std::string word(rest.substr(0, end));
          rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
          if (word.empty()) continue;
          long long value = 0;
          if (!ParseInteger(word, &value) || value < 0 || value > 255) {
            Error(line.number, "bad tone byte '" + word + "' (0 to 255, or 0x00 to 0xFF)");
            // Nothing is stored after a bad byte, so unless another line supplies this entry Run
            // also lists it as missing.
            return;
          }
          text += static_cast<char>(value);
        }
        if (text.size() > kMaxCounted) {
          Error(line.number, "a tone sequence holds at most 255 bytes");
          return;
        }
      } else if (!Value(line, &text)) {
        return;
      }
      Store(block99_[keyword], keyword.c_str(), Counted(text));
      break;
    // A title that cannot be decoded is reported, but the item stays open so that its indented
    // lines are still checked.
    default:  // the title of a question, help text or dialog
      if (line.hasValue) Value(line, &item_.title);
      break;
  }
}

// Finds the handler by the kind of the open item and the first word of the line. All control
// keywords share AddControl, which looks at the keyword again to choose the form.
void Compiler::PartLine(const Line& line) {
  using Parts = std::vector<std::pair<const char*, PartHandler>>;
  static const std::map<ItemKind, Parts> kParts = {
      {ItemKind::kQuestion, {{"text", &Compiler::AddQuestionLine}, {"button", &Compiler::AddQuestionButton}}},
      {ItemKind::kHelp, {{"text", &Compiler::AddHelpLine}, {"link", &Compiler::AddHelpLink}}},
      {ItemKind::kBlock, {{"text", &Compiler::AddBlockLine}}},
      {ItemKind::kDialog,
       {{"window", &Compiler::SetWindow},
        {"focus", &Compiler::SetFocus},
        {"item", &Compiler::AddItem},
        {"button", &Compiler::AddControl},
        {"text-field", &Compiler::AddControl},
        {"number-field", &Compiler::AddControl},
        {"template-field", &Compiler::AddControl},
        {"check-boxes", &Compiler::AddControl},
        {"radio-buttons", &Compiler::AddControl},
        {"list", &Compiler::AddControl},
        {"other", &Compiler::AddControl}}},
  };
  if (item_.kind == ItemKind::kNone) {
    // With no error so far no header was refused, so this line stands before the first item.
    if (errors_.empty()) Error(line.number, "an indented line outside any item");
    return;  // the item's header was bad and is reported already
  }
  const auto parts = kParts.find(item_.kind);
  if (parts == kParts.end()) {
    Error(line.number, "this item takes no indented lines");
    return;
  }
  if (line.words.empty()) {
    Error(line.number, "a line with no keyword before '='");
    return;
  }
  for (const auto& [keyword, handler] : parts->second) {
    if (line.words[0] == keyword) {
      (this->*handler)(line);
      return;
    }
  }
  std::string known;
  for (const auto& [keyword, handler] : parts->second) known += std::string(known.empty() ? "" : ", ") + keyword;
  Error(line.number, "unknown part '" + line.words[0] + "' here (" + known + ")");
}

// Adds a text line to a question or help text. Finish ends these lines with a one-byte string
// holding the number of buttons or links plus one, so a line beginning with a byte up to
// `terminatorLimit` could be taken for that end.
void Compiler::AddBodyLine(const Line& line, int terminatorLimit) {
  std::string text;
  if (line.words.size() != 1) {
    Error(line.number, "text takes no fields before '='");
    return;
  }
  if (!Value(line, &text)) return;
  // The reader tells lines from the terminator by their first byte; an
  // empty line is stored as one blank so that it cannot be mistaken.
  if (text.empty()) text = " ";
  // The cast keeps bytes from 128 up positive; as a signed char they would compare below the limit
  // and be refused.
  if (static_cast<std::uint8_t>(text[0]) <= terminatorLimit) {
    Error(line.number, "a line here may not begin with a byte below " + std::to_string(terminatorLimit + 1));
    return;
  }
  item_.lines.push_back(text);
}

// Nine buttons at most make the ending byte at most 10, and 20 links make it at most 21. Raising
// kMaxQuestionButtons or kMaxHelpLinks means raising the matching limit here.
void Compiler::AddQuestionLine(const Line& line) { AddBodyLine(line, 10); }
void Compiler::AddHelpLine(const Line& line) { AddBodyLine(line, 21); }

// A plain block is stored without an ending byte, so its lines may be empty or begin with any
// byte.
void Compiler::AddBlockLine(const Line& line) {
  std::string text;
  if (line.words.size() != 1) {
    Error(line.number, "text takes no fields before '='");
  } else if (Value(line, &text)) {
    item_.lines.push_back(text);
  }
}

// A button is stored as its key code in two bytes and then the label: "button Y = Yes" gives 59 00
// 'Y' 'e' 's'. Finish puts the length in front, so the label has no length of its own and may take
// 253 bytes.
void Compiler::AddQuestionButton(const Line& line) {
  std::uint16_t key = 0;
  std::string label;
  if (line.words.size() != 2) {
    Error(line.number, "write a button as: button KEY = label");
    return;
  }
  if (!Key(line, line.words[1], &key) || !Value(line, &label)) return;
  if (label.size() + 2 > kMaxCounted) {
    Error(line.number, "the button label is too long (at most 253 bytes)");
    return;
  }
  if (item_.tail.size() >= kMaxQuestionButtons) {
    Error(line.number, "a question has at most 9 buttons");
    return;
  }
  std::string bytes;
  PutWord(bytes, key);
  item_.tail.push_back(bytes + label);
}

// A link is always four bytes, key code and block number. The value is read as a number and not
// decoded as text. Only its range is checked, since the block may be defined further down.
void Compiler::AddHelpLink(const Line& line) {
  std::uint16_t key = 0;
  long long block = 0;
  if (line.words.size() != 2 || !line.hasValue) {
    Error(line.number, "write a link as: link KEY = BLOCK");
    return;
  }
  if (!Key(line, line.words[1], &key)) return;
  if (!ParseInteger(line.value, &block) || block < 0 || block > kMaxNumber) {
    Error(line.number, "bad link block '" + line.value + "' (0 for none, else a text block number)");
    return;
  }
  if (item_.tail.size() >= kMaxHelpLinks) {
    Error(line.number, "a help text has at most 20 links");
    return;
  }
  std::string bytes;
  PutWord(bytes, key);
  PutWord(bytes, static_cast<std::uint16_t>(block));
  item_.tail.push_back(bytes);
}

// A second window line is an error, yet it still replaces the first, which does no harm because
// any error keeps the output empty.
void Compiler::SetWindow(const Line& line) {
  if (line.words.size() != 5 || line.hasValue) {
    Error(line.number, "write the window as: window LEFT TOP RIGHT BOTTOM");
    return;
  }
  std::array<std::uint8_t, 4> window{};
  for (std::size_t i = 0; i < 4; ++i) {
    long long value = 0;
    if (!Byte(line, line.words[i + 1], "window position", &value)) return;
    window[i] = static_cast<std::uint8_t>(value);
  }
  if (window[0] >= window[2] || window[1] >= window[3]) {
    Error(line.number, "the window's left must lie before its right and its top above its bottom");
    return;
  }
  if (item_.window) Error(line.number, "the dialog's window is given twice");
  item_.window = window;
}

// Whether a control of this number exists is checked in Finish, since controls may follow this
// line.
void Compiler::SetFocus(const Line& line) {
  long long value = 0;
  if (line.words.size() != 2 || line.hasValue) {
    Error(line.number, "write the focus as: focus CONTROL");
    return;
  }
  if (!Byte(line, line.words[1], "focus", &value)) return;
  item_.focus = static_cast<int>(value);
  item_.focusLine = line.number;
}

// Reads the fields in any order from word `from` on; each branch moves `from` past the field's
// name and values. It only checks the values themselves, while AddControl decides whether the
// field suits the control. False means an error was reported and the control is to be dropped.
bool Compiler::ParseFields(const Line& line, std::size_t from, Fields* fields) {
  const std::vector<std::string>& w = line.words;
  // The helpers capture `from` by reference, so their messages name the field being read at that
  // moment.
  auto integer = [&](std::size_t at, long long* value) {
    if (at < w.size() && ParseInteger(w[at], value)) return true;
    Error(line.number, "'" + w[from] + "' needs a number" + (at < w.size() ? ", not '" + w[at] + "'" : ""));
    return false;
  };
  auto byteField = [&](std::size_t at, long long* value) {
    if (!integer(at, value)) return false;
    if (*value >= 0 && *value <= 255) return true;
    std::string field;
    // Repeats the field up to the bad value: "at 5 300" is quoted whole, while "at 300 5" is
    // quoted as "at 300".
    for (std::size_t i = from; i <= at; ++i) field += (i == from ? "" : " ") + w[i];
    Error(line.number, "bad control field: " + field + " (0 to 255)");
    return false;
  };
  auto twice = [&](bool present) {
    if (present) Error(line.number, "'" + w[from] + "' is given twice");
    return present;
  };
  while (from < w.size()) {
    const std::string& name = w[from];
    long long a = 0, b = 0;
    if (name == "at") {
      if (twice(fields->at.has_value()) || !byteField(from + 1, &a) || !byteField(from + 2, &b)) return false;
      fields->at = {a, b};
      from += 3;
    } else if (name == "width" || name == "height" || name == "max") {
      std::optional<long long>& field = name == "width" ? fields->width : name == "height" ? fields->height : fields->max;
      if (twice(field.has_value()) || !byteField(from + 1, &a)) return false;
      field = a;
      from += 2;
    } else if (name == "range") {
      if (twice(fields->range.has_value()) || !integer(from + 1, &a) || !integer(from + 2, &b)) return false;
      // The numbers are read as long long so that values too big for 32 bits are seen here, before
      // AddControl narrows them. With low not above high, these two outer bounds cover both
      // numbers.
      if (a < INT32_MIN || b > INT32_MAX || a > b) {
        Error(line.number, "bad control field: range " + w[from + 1] + " " + w[from + 2] +
                               " (low up to high, 32-bit numbers)");
        return false;
      }
      fields->range = {a, b};
      from += 3;
    } else if (name == "key") {
      std::uint16_t key = 0;
      if (twice(fields->key.has_value())) return false;
      if (from + 1 >= w.size()) {
        Error(line.number, "'key' needs a key");
        return false;
      }
      if (!Key(line, w[from + 1], &key)) return false;
      fields->key = key;
      from += 2;
    } else if (name == "mask") {
      std::string mask, why;
      if (twice(fields->mask.has_value())) return false;
      if (from + 1 >= w.size() || w[from + 1].size() < 2 || w[from + 1].front() != '"') {
        Error(line.number, "'mask' needs a quoted template");
        return false;
      }
      if (!DecodeSourceText(w[from + 1], &mask, &why)) {
        Error(line.number, why);
        return false;
      }
      // Measured after decoding, since the decoded bytes are what must fit the fixed room in the
      // record.
      if (mask.size() > kTemplateRoom) {
        Error(line.number, "bad control field: the template is longer than 25 characters");
        return false;
      }
      fields->mask = mask;
      from += 2;
    } else if (name == "data") {
      std::string data;
      if (twice(fields->data.has_value())) return false;
      // Takes every remaining word as a byte, so `data` has to be the last field on the line.
      for (++from; from < w.size(); ++from) {
        if (!Byte(line, w[from], "data byte", &a)) return false;
        data += static_cast<char>(a);
      }
      fields->data = data;
    } else {
      Error(line.number, "unknown control field '" + name + "'");
      return false;
    }
  }
  return true;
}

// Checks a control line against its form and builds its record: kind, a zero byte, the two `at`
// numbers, the bytes of that kind, and the counted label. The record is added only after every
// check has passed.
void Compiler::AddControl(const Line& line) {
  const ControlForm* form = nullptr;
  for (const ControlForm& s : ControlForms()) {
    if (line.words[0] == s.keyword) form = &s;
  }
  std::uint8_t kind = form->kind;
  std::size_t from = 1;
  // "other" carries its kind as the first word, so the fields start one word later. Kinds that
  // have a keyword of their own are refused, because their records need a layout that raw data
  // would not ensure.
  if (kind == 0) {
    long long value = 0;
    if (line.words.size() < 2 || !ParseInteger(line.words[1], &value) || value < 1 || value > 255 ||
        (value >= kButton && value <= kList)) {
      Error(line.number, "write another kind as: other KIND ... with KIND from 1 to 255 but not 2 to 8");
      return;
    }
    kind = static_cast<std::uint8_t>(value);
    from = 2;
  }
  Fields f;
  if (!ParseFields(line, from, &f)) return;
  auto present = [&f](const std::string& name) {
    if (name == "at") return f.at.has_value();
    if (name == "width") return f.width.has_value();
    if (name == "height") return f.height.has_value();
    if (name == "max") return f.max.has_value();
    if (name == "range") return f.range.has_value();
    if (name == "key") return f.key.has_value();
    if (name == "mask") return f.mask.has_value();
    return f.data.has_value();
  };
  for (const std::string& name : form->required) {
    if (!present(name)) {
      Error(line.number, std::string(form->keyword) + " needs '" + name + "'");
      return;
    }
  }
  // Each field that is present must be named by the form, so a text-field with `key` is refused
  // instead of the key being dropped silently.
  for (const char* name : {"at", "width", "height", "max", "range", "key", "mask", "data"}) {
    const auto& r = form->required;
    const auto& o = form->optional;
    if (present(name) && std::find(r.begin(), r.end(), name) == r.end() &&
        std::find(o.begin(), o.end(), name) == o.end()) {
      Error(line.number, "bad control field: a " + std::string(form->keyword) + " has no '" + name + "'");
      return;
    }
  }
  std::string label;
  if (line.hasValue && !Value(line, &label)) return;

  // Only "other" may leave out `at`; it then gets 0, 0.
  const auto at = f.at.value_or(std::pair<long long, long long>{0, 0});
  std::string record;
  record += static_cast<char>(kind);
  record += '\0';
  record += static_cast<char>(at.first);
  record += static_cast<char>(at.second);
  switch (kind) {
    case kButton:
      PutWord(record, f.key.value_or(0));
      break;
    case kTextField:
      record += static_cast<char>(*f.width);
      // Without `max` the text may be as long as the field is wide.
      record += static_cast<char>(f.max.value_or(*f.width));
      break;
    case kNumberField:
      record += static_cast<char>(*f.width);
      PutLong(record, static_cast<std::uint32_t>(static_cast<std::int32_t>(f.range->first)));
      PutLong(record, static_cast<std::uint32_t>(static_cast<std::int32_t>(f.range->second)));
      break;
    case kTemplateField:
      record += '\0';
      record += Counted(*f.mask);
      // Zeros fill the template's room so that the label starts at byte 31 whatever the template's
      // length. A template of 10 characters brings the record to 16 bytes, and 15 zeros follow.
      record.resize(5 + 1 + kTemplateRoom, '\0');
      break;
    case kCheckBoxGroup:
    case kRadioGroup:
    case kList:
      record += static_cast<char>(*f.height);
      record += static_cast<char>(*f.width);
      // This is byte 6 of the record, the place AddItem raises; a byte added before it would break
      // that.
      record += '\0';  // the item count, raised by each item
      break;
    default:
      record += f.data.value_or(std::string());
      break;
  }
  record += Counted(label);
  if (record.size() > kMaxCounted) {
    Error(line.number, "the control's record would be " + std::to_string(record.size()) +
                           " bytes; at most 255 (shorten the label)");
    return;
  }
  const bool takesItems = kind == kCheckBoxGroup || kind == kRadioGroup || kind == kList;
  item_.records.push_back(record);
  // A control without items closes the group, so an item line after it is refused instead of
  // joining an earlier list.
  item_.group = takesItems ? static_cast<int>(item_.records.size()) - 1 : -1;
  item_.groupLine = line.number;
  ++item_.controls;
}

// Adds the item as a record of its own after its control and raises the count in the control's
// record. List items are bare text; the others are a key code, 0 when none is given, and a counted
// label.
void Compiler::AddItem(const Line& line) {
  if (item_.group < 0) {
    Error(line.number, "an item belongs right after a check-boxes, radio-buttons or list control");
    return;
  }
  std::string& group = item_.records[static_cast<std::size_t>(item_.group)];
  const bool list = static_cast<std::uint8_t>(group[0]) == kList;
  std::string label;
  if (line.hasValue && !Value(line, &label)) return;
  std::string record;
  if (list) {
    if (line.words.size() != 1) {
      Error(line.number, "a list item is a line of text: item = text");
      return;
    }
    record = label;
  } else {
    std::uint16_t key = 0;
    if (line.words.size() > 2) {
      Error(line.number, "write a group item as: item [KEY] = label");
      return;
    }
    if (line.words.size() == 2 && !Key(line, line.words[1], &key)) return;
    // Two key bytes and the label's length byte leave 252 of the 255 bytes.
    if (label.size() + 3 > kMaxCounted) {
      Error(line.number, "the item's label is too long (at most 252 bytes)");
      return;
    }
    PutWord(record, key);
    record += Counted(label);
  }
  const auto count = static_cast<std::uint8_t>(group[6]);
  if (count == 255) {
    Error(line.number, "a group or list holds at most 255 items");
    return;
  }
  // The count rises only after all checks, so a refused item is not counted. It must also happen
  // before push_back, which may move the records and leave `group` dangling.
  group[6] = static_cast<char>(count + 1);
  item_.records.push_back(record);
}

// Turns the open item into its stored bytes, files it and clears item_. It is safe to call with no
// item open, as happens at the first header.
void Compiler::Finish() {
  std::string bytes;
  switch (item_.kind) {
    case ItemKind::kQuestion:
    case ItemKind::kHelp:
      for (const std::string& line : item_.lines) bytes += Counted(line);
      // One more than the number of buttons or links, so the byte is never zero: a question with
      // two buttons has 3 here, followed by the title and then the two buttons.
      bytes += Counted(std::string(1, static_cast<char>(item_.tail.size() + 1)));
      bytes += Counted(item_.title);
      for (const std::string& part : item_.tail) bytes += Counted(part);
      if (item_.kind == ItemKind::kQuestion) {
        Store(questions_, "question", bytes);
      } else {
        Store(blocks_, "block", bytes);  // help texts and blocks share the table
      }
      break;
    case ItemKind::kBlock:
      for (const std::string& line : item_.lines) bytes += Counted(line);
      Store(blocks_, "block", bytes);
      break;
    case ItemKind::kDialog: {
      if (!item_.window) {
        Error(item_.line, "dialog " + std::to_string(item_.number) + " has no window line");
        break;
      }
      // Without a focus line the first control gets the focus, or 0 stands for none. A written
      // focus must name an existing control, so 0 is refused there, as is 3 in a dialog with two.
      int focus = item_.focusLine > 0 ? item_.focus : (item_.controls > 0 ? 1 : 0);
      if (focus > item_.controls || (item_.focusLine > 0 && focus < 1)) {
        Error(item_.focusLine, "bad control field: focus " + std::to_string(focus) + " but the dialog has " +
                                   std::to_string(item_.controls) + " controls");
        break;
      }
      std::string header;
      header += '\1';
      header += '\0';
      header += static_cast<char>(focus);
      for (std::uint8_t v : *item_.window) header += static_cast<char>(v);
      header += Counted(item_.title);
      // Seven bytes and the title's length byte come before the title, which leaves it 247.
      if (header.size() > kMaxCounted) {
        Error(item_.line, "the dialog's title is too long (at most 247 bytes)");
        break;
      }
      bytes += Counted(header);
      for (const std::string& record : item_.records) bytes += Counted(record);
      // The record that ends the dialog holds a single zero byte. It cannot be taken for a
      // control, whose record begins with a kind of at least 1.
      bytes += Counted(std::string(1, '\0'));
      Store(dialogs_, "dialog", bytes);
      break;
    }
    default:
      break;
  }
  item_ = Item{};
}

// Builds the whole file: four 16-bit table offsets, the four tables of 32-bit item offsets, then
// the items. Run calls it only when there are no errors and block 99 is in place.
std::string Compiler::Layout() {
  auto count = [](const std::map<int, Stored>& table, int least) {
    // The highest number sets the size, not the number of items: messages 1 and 50 alone need 50
    // entries, or 200 bytes.
    return std::max(least, table.empty() ? 0 : table.rbegin()->first);
  };
  // Every table gets at least one entry so that no two share an offset.
  const std::map<int, Stored>* tables[] = {&questions_, &blocks_, &messages_, &dialogs_};
  const int counts[] = {count(questions_, 1), count(blocks_, 99), count(messages_, 1), count(dialogs_, 1)};
  // The header of four words takes the first 8 bytes. In the smallest file the tables have 1, 99,
  // 1 and 1 entries and start at 8, 12, 408 and 412, and the first item lies at 416.
  std::size_t tableEnd = 8;
  std::size_t offsets[4];
  for (int t = 0; t < 4; ++t) {
    offsets[t] = tableEnd;
    tableEnd += 4 * static_cast<std::size_t>(counts[t]);
  }
  if (tableEnd > kTableArea) {
    Error(0, "the tables need " + std::to_string(tableEnd) + " bytes but must fit in the first 64 KB");
    return {};
  }
  std::string out(tableEnd, '\0');
  for (int t = 0; t < 4; ++t) {
    out[2 * t] = static_cast<char>(offsets[t] & 0xFF);
    out[2 * t + 1] = static_cast<char>(offsets[t] >> 8);
  }
  for (int t = 0; t < 4; ++t) {
    for (int n = 1; n <= counts[t]; ++n) {
      std::uint32_t at = kNoItem;
      const auto item = tables[t]->find(n);
      if (item != tables[t]->end()) {
        // The offset is taken before the bytes are appended, so it points at the item's first
        // byte.
        at = static_cast<std::uint32_t>(out.size());
        out += item->second.bytes;
      }
      std::string entry;
      PutLong(entry, at);
      // Exactly four bytes replace four, so nothing behind them moves and the offsets already
      // written stay right.
      out.replace(offsets[t] + 4 * static_cast<std::size_t>(n - 1), 4, entry);
    }
  }
  return out;
}

bool Compiler::Run(std::string_view source, std::string* out, std::string* error) {
  // Editors on some systems start UTF-8 files with a byte-order mark.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  int number = 0;
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    const std::string_view text = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    Line line;
    // Blank and comment lines are counted too, so the numbers in messages match the source. Such
    // lines do not end an item.
    line.number = ++number;
    std::string why;
    if (!SplitLine(text, &line, &why)) continue;
    if (!why.empty()) {
      Error(line.number, why);
      continue;
    }
    if (line.indented) {
      PartLine(line);
    } else if (line.words.empty()) {
      Error(line.number, "a line with no keyword before '='");
    } else {
      HeaderLine(line);
    }
  }
  // No header follows the last item, so it is stored here.
  Finish();

  std::string missing;
  for (const Block99Group& group : kBlock99Groups) {
    const auto& have = block99_[group.keyword];
    // Runs of missing numbers as ranges: "linkstate 0-15".
    for (int n = group.first; n < group.first + group.count; ++n) {
      if (have.count(n) != 0) continue;
      int last = n;
      while (last + 1 < group.first + group.count && have.count(last + 1) == 0) ++last;
      missing += std::string(" ") + group.keyword + " " + std::to_string(n);
      if (last > n) missing += "-" + std::to_string(last);
      missing += ",";
      // The loop goes on behind the run just reported. With 2, 3 and 5 of a group missing, the
      // text names 2-3 and then 5.
      n = last;
    }
  }
  if (!missing.empty()) {
    missing.pop_back();
    Error(0, "block 99 is incomplete, missing:" + missing);
  }
  std::string bytes;
  if (errors_.empty()) {
    std::string block99;
    for (const Block99Group& group : kBlock99Groups) {
      // The entries are joined by ascending number and carry no number themselves, so a missing
      // one would shift all those after it; hence the check above.
      for (const auto& [n, stored] : block99_[group.keyword]) block99 += stored.bytes;
    }
    blocks_[99] = Stored{block99, 0};
    bytes = Layout();
  }
  out->clear();
  error->clear();
  // Tested again because Layout may have added an error about the size of the tables. On failure
  // the output stays empty and the errors are joined one to a line.
  if (!errors_.empty()) {
    for (const std::string& e : errors_) *error += e + "\n";
    error->pop_back();
    return false;
  }
  *out = std::move(bytes);
  return true;
}

}  // namespace

bool CompileLanguage(std::string_view source, std::string* lngBytes, std::string* error) {
  Compiler compiler;
  return compiler.Run(source, lngBytes, error);
}

}  // namespace qx
