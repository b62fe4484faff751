#include "picker/ask.h"

#include <algorithm>

#include "messages/message_catalog.h"
#include "toolkit/help_viewer.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit.h"

namespace qx {

int Ask(int question, std::string_view arguments) {
  const Question q = TheCatalog().ReadQuestion(question);
  tk::MessageBox box(tk::TheToolkit());
  box.SetTitle(Fill(q.title, arguments));
  for (const std::string& line : q.lines) box.AddLine(Fill(line, arguments));
  for (const QuestionButton& b : q.buttons) box.AddButton(b.label, b.hotKey, b.exitCode);
  // A damaged question without buttons must still be closable.
  if (q.buttons.empty()) box.AddButton("OK", 0, 0);
  return box.Run();
}

void ShowHelpText(int n) {
  const HelpText h = TheCatalog().ReadHelp(n);
  tk::Toolkit& tk = tk::TheToolkit();
  int longest = static_cast<int>(h.title.size());
  for (const std::string& l : h.lines) longest = std::max(longest, static_cast<int>(l.size()));
  const tk::Rect r = tk::HelpRect(static_cast<int>(h.lines.size()), longest, tk.Screen().Rows());
  tk::HelpViewer viewer(tk, r, h.title, h.lines, {});
  viewer.Run();
}

}  // namespace qx
