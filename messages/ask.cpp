// Question boxes: a question of the language file as a message box whose
// buttons answer 9, 10, ... in order.
#include <algorithm>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "platform/cp437.h"
#include "toolkit/hot_text.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

constexpr std::size_t kLineWidth = 70;
constexpr std::size_t kLabelWidth = 25;

}  // namespace

// The blanks are added before the cut, so a label too long for 25 characters loses its end and
// closing blank but keeps the leading one.
std::string QuestionLabel(std::string_view label) { return cp437::Cut(" " + std::string(label) + " ", kLabelWidth); }

std::unique_ptr<tk::MessageBox> BuildQuestionBox(tk::Toolkit& tk, const Question& q, std::string_view arguments) {
  auto box = std::make_unique<tk::MessageBox>(tk, kQuestionRegionId);
  box->AddLine("  ");
  // Arguments go in before the cut, so a long one cannot push a line past 70 characters plus its
  // leading blank.
  for (const std::string& line : q.lines) box->AddLine(" " + cp437::Cut(Fill(line, arguments), kLineWidth));
  box->AddLine("");
  box->SetTitle(Fill(q.title, arguments));

  std::vector<std::string> labels;
  int width = 0;
  for (const QuestionButton& b : q.buttons) {
    labels.push_back(QuestionLabel(b.label));
    width = std::max(width, tk::VisibleLength(labels.back()));
  }
  // The labels are padded to one visible length, which leaves out hot-letter marks; counting them
  // would make the buttons uneven. With "Yes" and "Cancel" the visible lengths are 5 and 8, so the
  // first gets three more blanks.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::string& label = labels[i];
    label.append(static_cast<std::size_t>(width - tk::VisibleLength(label)), ' ');
    // Buttons beyond the seventh are shown but answer nothing.
    box->AddButton(label, q.buttons[i].hotKey, q.buttons[i].exitCode);
  }
  return box;
}

int Ask(tk::Toolkit& tk, MessageCatalog& catalog, int n, std::string_view arguments) {
  const Question q = catalog.ReadQuestion(n);
  return BuildQuestionBox(tk, q, arguments)->Run();
}

int Ask(int n, std::string_view arguments) { return Ask(tk::TheToolkit(), TheCatalog(), n, arguments); }

}  // namespace qx
