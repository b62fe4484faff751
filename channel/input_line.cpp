/*
 * Turns key codes into edits of a list of typed lines and hands finished lines to the owning
 * channel. InputKey and EditKey both make sure a line exists, apply the key, let Limit pull the
 * cursor back into range and draw; InputKey also takes Enter and flushes the owner. A line leaves
 * through SendInputLine, called by Enter or by Wrap when a full line gets one more character, and
 * is then received, sent or run as a command. These steps share the row and column, which count
 * from 1.
 */
#include "channel/input_line.h"

#include <algorithm>
#include <array>

#include "channel/channel_record.h"
#include "channel/operator_services.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "screen/input_area.h"
#include "screen/layout_values.h"
#include "screen/screen_colours.h"
#include "tnc/host_mode.h"
#include "toolkit/key_codes.h"
#include "toolkit/text_screen.h"

namespace qx::channel {
namespace {

namespace key = tk::key;

struct InputArea {
  tk::TextScreen* screen = nullptr;
  const screen::LayoutValues* layout = nullptr;
};
InputArea& TheInputArea() {
  static InputArea area;
  return area;
}

// The keys other than characters, one handler each.
struct EditingKey {
  int code;
  void (*act)(InputLine& in);
};

// Takes out the character at the cursor column, if there is one.
void DeleteAtColumn(InputLine& in) {
  std::string text = in.Current();
  if (in.column < 1 || static_cast<std::size_t>(in.column) > text.size()) return;
  text.erase(static_cast<std::size_t>(in.column - 1), 1);
  in.SetCurrent(text);
}

// At column 1 this leaves column 0, where DeleteAtColumn does nothing, and Limit then puts the
// cursor back to 1. In "abc" with the cursor at 4, the column becomes 3 and the "c" goes.
void Backspace(InputLine& in) {
  in.column -= 1;
  DeleteAtColumn(in);
}
void Delete(InputLine& in) { DeleteAtColumn(in); }
void Left(InputLine& in) { in.column = std::max(1, in.column - 1); }
void Right(InputLine& in) {
  in.column = std::min(static_cast<int>(in.Current().size()) + 1, in.column + 1);
}
// The upper bound is kept at 1 or more because std::clamp needs it to be no lower than the lower
// bound, even for an empty list. The column stays as it was; Limit cuts it back if the new line is
// shorter.
void Up(InputLine& in) { in.row = std::clamp(in.row - 1, 1, std::max(1, static_cast<int>(in.LineCount()))); }
void Down(InputLine& in) { in.NextInputLine(); }

constexpr std::array<EditingKey, 6> kEditKeys{{
    {key::kBackspace, Backspace},
    {key::kDel, Delete},
    {key::kLeft, Left},
    {key::kRight, Right},
    {key::kUp, Up},
    {key::kDown, Down},
}};

bool IsPortBuffer(const ChannelRecord& c) { return c.ContentCode >= kFirstPortBuffer && c.ContentCode <= kLastTncOwner; }

}  // namespace

void SetInputArea(tk::TextScreen* screen, const screen::LayoutValues* layout) {
  // The pointers are kept as given, so both objects must outlive the drawing, or be replaced by
  // null here first.
  TheInputArea() = InputArea{screen, layout};
}

InputLine::InputLine(ChannelRecord* o, std::int32_t maxLines) : DisplayBuffer(maxLines), owner(o) {}

void InputLine::Clear() {
  ClearLines();
  // Row 3 lies beyond the emptied list, so Current gives an empty text and SetCurrent does nothing
  // until StartFirstLine adds a line.
  row = 3;
  column = 1;
}

std::string InputLine::Current() const { return HasCurrent() ? LineText(static_cast<std::size_t>(row - 1)) : std::string(); }

void InputLine::SetCurrent(const std::string& text) {
  if (HasCurrent()) SetLine(static_cast<std::size_t>(row - 1), text.substr(0, kInputWidth));
}

bool InputLine::IsEditKey(int code) {
  if (code == key::kEsc || (code >= ' ' && code <= 255)) return true;
  // Up and Down also change lines, which may add one.
  return code == key::kBackspace || code == key::kDel || code == key::kLeft || code == key::kRight;
}

void InputLine::StartFirstLine() {
  if (LineCount() != 0) return;
  // The first line starts empty and current, so the first key typed is
  // kept and a command mark lands in column 1.
  AddLine("");
  row = 1;
  column = 1;
}

bool InputLine::EditKey(int code) {
  if (!IsEditKey(code)) return false;
  StartFirstLine();
  ApplyKey(code);
  Limit();
  DrawInputLine();
  return true;
}

void InputLine::ApplyKey(int code) {
  // Codes in this range are typed and do not reach the table below, Backspace excepted. InputKey
  // therefore has to pick out Enter before it calls this.
  if (code >= 1 && code <= 255 && code != key::kBackspace) {
    TypeCharacter(code == key::kEsc ? kCommandMark : static_cast<char>(code));
    return;
  }
  for (const EditingKey& k : kEditKeys) {
    if (k.code == code) k.act(*this);
  }
}

void InputLine::InputKey(int code) {
  StartFirstLine();
  if (code == key::kEnter) {
    Enter();
  } else {
    ApplyKey(code);
  }
  Limit();
  if (owner != nullptr) owner->Flush();
  DrawInputLine();
}

void InputLine::Limit() {
  // The row goes first, since the limit of the column is the length of the line that the row
  // selects.
  row = std::clamp(row, 1, std::max(1, static_cast<int>(LineCount())));
  column = std::clamp(column, 1, static_cast<int>(Current().size()) + 1);
}

void InputLine::TypeCharacter(char c) {
  std::string text = Current();
  if (text.size() < kInputWidth) {
    // Typing inserts: "x" at column 3 of "abcd" goes to index 2, which gives "abxcd" with the
    // cursor at 4.
    const std::size_t at = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(column, 1)) - 1, 0, text.size());
    text.insert(at, 1, c);
    SetCurrent(text);
    column += 1;
    return;
  }
  if (column == static_cast<int>(kInputWidth) + 1) Wrap(c);
  // A full line with the cursor elsewhere takes nothing.
}

void InputLine::Wrap(char c) {
  // TypeCharacter calls this with exactly 80 characters in the line, which keeps the indexes below
  // in range.
  std::string text = Current();
  std::string carried(1, c);
  // The last blank at a position from 80 down to 2; it is dropped.
  for (std::size_t p = kInputWidth; p >= 2; --p) {
    if (text[p - 1] != ' ') continue;
    // With the last blank at position 75, positions 76 to 80 and the new character move on, 74
    // characters stay, and the cursor lands in column 7. With no blank found, the whole line is
    // sent and the new character alone moves on.
    carried = text.substr(p) + c;
    text.resize(p - 1);
    SetCurrent(text);
    break;
  }
  // SendInputLine reads the current line again, so the shortened text must be stored before it and
  // the row must move after it.
  SendInputLine();
  NextInputLine();
  SetCurrent(carried + Current());
  column = static_cast<int>(carried.size()) + 1;
}

void InputLine::Enter() {
  if (owner != nullptr && IsPortBuffer(*owner)) {
    // The row does not move until the loop ends, so the passes all send the same line; a count of
    // 0 sends nothing.
    for (int i = 0; i < TheOperatorServices().UnprotoRepeat(); ++i) {
      SendInputLine();
      owner->Flush();
    }
  } else {
    SendInputLine();
  }
  NextInputLine();
}

void InputLine::SendInputLine() {
  // RunCommandLine relies on this test and uses the owner without another.
  if (owner == nullptr) return;
  const std::string text = Current();
  if (owner->ContentCode == kConsoleCode) {
    // The console has no serial path: its line is taken as if a station had
    // typed it there.
    owner->Receive(text + "\r", kReceived, 1);
    return;
  }
  if (text.empty() || text[0] != kCommandMark) {
    const bool binary = owner->user.fileactive == 2 && (owner->user.filetype == 2 || owner->user.filetype == 3);
    // The other station must not write a typed line into its file.
    owner->Send((binary ? "SP\\-" : "") + text + "\r");
    return;
  }
  RunCommandLine(text.substr(1));
}

void InputLine::RunCommandLine(const std::string& command) {
  if (command.empty()) return;
  if (command.compare(0, 2, "//") == 0) {
    if (owner->IsConnected()) {
      TheOperatorServices().RunCommand(*owner, std::string_view(command).substr(2));
    } else {
      Ask(text::kQstCommandNotConnected);
    }
    return;
  }
  if (owner->ContentCode > kLastTncOwner) return;
  const tnc::Answer answer = owner->OwnCommand(command);
  owner->Receive(MessageText(text::kMsgTncCommand) + command + "\r", kStatus, 1);
  owner->Receive(MessageText(text::kMsgTncAnswer) + answer.text + "\r\r", kStatus, 1);
}

void InputLine::NextInputLine() {
  row += 1;
  column = 1;
  if (row > static_cast<int>(LineCount())) {
    const std::string* last = LastLine();
    if (last == nullptr || !last->empty()) AddLine("");
    // When the last line is empty nothing is added and the row falls back to it, so repeated calls
    // there do not pile up empty lines.
    row = static_cast<int>(LineCount());
  }
}

void InputLine::DrawInputLine() const {
  const InputArea& area = TheInputArea();
  if (area.screen == nullptr || area.layout == nullptr) return;
  screen::DrawInputLines(*area.screen, *area.layout, *this, row, column,
                         screen::TheScreenColours()[kInputAreaColour]);
}

}  // namespace qx::channel
