// The parsers of questions, help texts and dialogs. Every byte they use is
// checked against the string or record it comes from: a field beyond a
// record's end reads as 0, a string running past it is cut at the end.
#include <algorithm>
#include <cstring>
#include <string>

#include "messages/message_catalog.h"

namespace qx {
namespace {

std::uint8_t ByteAt(const std::string& record, std::size_t at) {
  return at < record.size() ? static_cast<std::uint8_t>(record[at]) : 0;
}

std::uint16_t Word(const std::string& record, std::size_t at) {
  return static_cast<std::uint16_t>(ByteAt(record, at) | ByteAt(record, at + 1) << 8);
}

std::int32_t Long(const std::string& record, std::size_t at) {
  const std::uint32_t value = static_cast<std::uint32_t>(Word(record, at)) |
                              static_cast<std::uint32_t>(Word(record, at + 2)) << 16;
  std::int32_t result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// The string whose length byte stands at `at` inside the record.
std::string StringAt(const std::string& record, std::size_t at) {
  if (at >= record.size()) return {};
  const std::size_t length = ByteAt(record, at);
  return record.substr(at + 1, std::min(length, record.size() - at - 1));
}

// The lines of a question or help text run until a string whose first
// character is at most `terminatorLimit`; that character is the count of
// what follows the title, plus one. An empty string is an empty line.
struct Body {
  std::vector<std::string> lines;
  int count = 0;
  bool damaged = false;
};

Body ReadBody(MessageCatalog& catalog, int terminatorLimit) {
  Body body;
  for (;;) {
    std::string text = catalog.ReadString();
    if (catalog.ReadFailed() || body.lines.size() >= kMaxItemLines) {
      body.lines.push_back(std::string(kFileErrorText));
      body.damaged = true;
      return body;
    }
    const int first = text.empty() ? terminatorLimit + 1 : static_cast<std::uint8_t>(text[0]);
    if (first > terminatorLimit) {
      body.lines.push_back(std::move(text));
      continue;
    }
    body.count = std::max(first - 1, 0);
    return body;
  }
}

// Group and list controls are followed by one record per item.
bool ReadItems(MessageCatalog& catalog, DialogControl& control, bool withHotKeys) {
  const int count = ByteAt(control.record, 6);
  for (int i = 0; i < count; ++i) {
    std::string record = catalog.ReadRecord();
    if (catalog.ReadFailed()) return false;
    DialogItem item;
    if (withHotKeys) {
      item.hotKey = Word(record, 0);
      item.label = StringAt(record, 2);
    } else {
      item.label = std::move(record);
    }
    control.items.push_back(std::move(item));
  }
  return true;
}

struct ControlContext {
  MessageCatalog& catalog;
  int buttons = 0;
};

using ControlReader = bool (*)(ControlContext&, DialogControl&);

bool ReadButton(ControlContext& context, DialogControl& c) {
  c.hotKey = Word(c.record, 4);
  c.label = StringAt(c.record, 6);
  c.exitCode = 8 + ++context.buttons;
  return true;
}

bool ReadTextField(ControlContext&, DialogControl& c) {
  c.width = ByteAt(c.record, 4);
  c.maxLength = ByteAt(c.record, 5);
  c.label = StringAt(c.record, 6);
  return true;
}

bool ReadNumberField(ControlContext&, DialogControl& c) {
  c.width = ByteAt(c.record, 4);
  c.low = Long(c.record, 5);
  c.high = Long(c.record, 9);
  c.label = StringAt(c.record, 13);
  return true;
}

bool ReadTemplateField(ControlContext&, DialogControl& c) {
  c.inputTemplate = StringAt(c.record, 5);
  c.label = StringAt(c.record, 31);
  return true;
}

void ReadGroupHead(DialogControl& c) {
  c.height = ByteAt(c.record, 4);
  c.width = ByteAt(c.record, 5);
  c.label = StringAt(c.record, 7);
}

bool ReadChoiceGroup(ControlContext& context, DialogControl& c) {
  ReadGroupHead(c);
  return ReadItems(context.catalog, c, true);
}

bool ReadList(ControlContext& context, DialogControl& c) {
  ReadGroupHead(c);
  return ReadItems(context.catalog, c, false);
}

struct ControlKindEntry {
  std::uint8_t kind;
  ControlReader read;
};

constexpr ControlKindEntry kControlKinds[] = {
    {kButton, ReadButton},
    {kTextField, ReadTextField},
    {kNumberField, ReadNumberField},
    {kTemplateField, ReadTemplateField},
    {kCheckBoxGroup, ReadChoiceGroup},
    {kRadioGroup, ReadChoiceGroup},
    {kList, ReadList},
};

}  // namespace

Question MessageCatalog::ReadQuestion(int n) {
  Question question;
  SeekQuestion(n);
  Body body = ReadBody(*this, 10);
  question.lines = std::move(body.lines);
  if (body.damaged) {
    question.damaged = true;
    return question;
  }
  question.title = ReadString();
  for (int i = 1; i <= body.count && !ReadFailed(); ++i) {
    const std::string text = ReadString();
    if (ReadFailed()) break;
    question.buttons.push_back(
        {Word(text, 0), text.size() > 2 ? text.substr(2) : std::string(), i <= kAnswerableButtons ? 8 + i : 0});
  }
  question.damaged = ReadFailed();
  return question;
}

HelpText MessageCatalog::ReadHelp(int n) {
  HelpText help;
  SeekBlock(n);
  Body body = ReadBody(*this, 21);
  help.lines = std::move(body.lines);
  if (body.damaged) {
    help.damaged = true;
    return help;
  }
  help.title = ReadString();
  for (int i = 1; i <= body.count && !ReadFailed(); ++i) {
    const std::string text = ReadString();
    if (ReadFailed()) break;
    help.links.push_back({Word(text, 0), Word(text, 2)});
  }
  help.damaged = ReadFailed();
  return help;
}

Dialog MessageCatalog::ReadDialog(int n) {
  Dialog dialog;
  SeekDialog(n);
  const std::string header = ReadRecord();
  if (ReadFailed()) {
    dialog.header.title = std::string(kFileErrorText);
    dialog.damaged = true;
    return dialog;
  }
  dialog.header.focus = ByteAt(header, 2);
  dialog.header.left = ByteAt(header, 3);
  dialog.header.top = ByteAt(header, 4);
  dialog.header.right = ByteAt(header, 5);
  dialog.header.bottom = ByteAt(header, 6);
  dialog.header.title = StringAt(header, 7);

  ControlContext context{*this};
  for (;;) {
    std::string record = ReadRecord();
    if (ReadFailed() || dialog.controls.size() >= kMaxDialogControls) {
      dialog.damaged = true;
      break;
    }
    if (ByteAt(record, 0) == 0) break;
    DialogControl control;
    control.kind = ByteAt(record, 0);
    control.column = ByteAt(record, 2);
    control.row = ByteAt(record, 3);
    control.record = std::move(record);
    bool complete = true;
    const auto* entry = std::find_if(std::begin(kControlKinds), std::end(kControlKinds),
                                     [&](const ControlKindEntry& e) { return e.kind == control.kind; });
    if (entry != std::end(kControlKinds)) {
      complete = entry->read(context, control);
      control.record.clear();  // kept only for the kinds nobody parses
    }
    dialog.controls.push_back(std::move(control));
    if (!complete) {
      dialog.damaged = true;
      break;
    }
  }
  return dialog;
}

}  // namespace qx
