// The language file's structured items as plain data: question boxes, help
// texts and dialog layouts, parsed from their strings and records. The
// toolkit turns them into message boxes, help windows and dialogs; nothing
// here draws anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// Only the first seven buttons of a question can answer it.
constexpr int kAnswerableButtons = 7;

struct QuestionButton {
  std::uint16_t hotKey = 0;
  std::string label;  // "~" marks the hot letter
  int exitCode = 0;   // 9 for the first button ... 15; 0 for buttons 8 and 9
};

struct Question {
  std::vector<std::string> lines;  // unfilled templates
  std::string title;               // unfilled template
  std::vector<QuestionButton> buttons;
  bool damaged = false;  // the file ended inside the question
};

struct HelpLink {
  std::uint16_t key = 0;
  std::uint16_t block = 0;  // 0 = none
};

struct HelpText {
  std::vector<std::string> lines;
  std::string title;
  std::vector<HelpLink> links;
  bool damaged = false;
};

// Control kinds as the record's byte 0 gives them.
enum ControlKind : std::uint8_t {
  kButton = 2,
  kTextField = 3,
  kNumberField = 4,
  kTemplateField = 5,
  kCheckBoxGroup = 6,
  kRadioGroup = 7,
  kList = 8,
};

struct DialogItem {
  std::uint16_t hotKey = 0;  // 0 for list lines
  std::string label;         // the list line for lists
};

// One control; which fields mean something depends on `kind`:
//   button:          column, row, hotKey, label, exitCode
//   text field:      column, row, width (visible), maxLength, label
//   number field:    column, row, width, low, high, label
//   template field:  column, row, inputTemplate, label
//   check-box group, radio group, list:
//                    column, row, height, width, label (the group's title),
//                    items
//   any other kind:  column, row and the record's bytes in `record`; it
//                    still takes its place in the focus order.
struct DialogControl {
  std::uint8_t kind = 0;
  std::uint8_t column = 0;
  std::uint8_t row = 0;
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  std::uint8_t maxLength = 0;
  std::uint16_t hotKey = 0;
  int exitCode = 0;  // buttons: 8 + the button's number among the buttons
  std::int32_t low = 0;
  std::int32_t high = 0;
  std::string inputTemplate;
  std::string label;
  std::vector<DialogItem> items;
  std::string record;  // other kinds only

  // A text field is as wide as the smaller of its width and maximum length.
  int FieldWidth() const { return width < maxLength ? width : maxLength; }
};

struct DialogHeader {
  std::uint8_t focus = 0;  // the control that has the focus first, from 1
  std::uint8_t left = 0, top = 0, right = 0, bottom = 0;
  std::string title;
};

struct Dialog {
  DialogHeader header;
  std::vector<DialogControl> controls;  // in focus order
  bool damaged = false;  // the file ended before the dialog's end record
};

// Limits that stop a damaged file from making the parsers read on and on.
constexpr std::size_t kMaxItemLines = 4096;
constexpr std::size_t kMaxDialogControls = 1024;

}  // namespace qx
