/*
 * Draws the waiting bar straight over one screen row and restores that row from a saved copy. Hide
 * does nothing unless a Show has saved the row.
 */
#include "screen/centre_bar.h"

#include <string>

#include "toolkit/text_screen.h"

namespace qx::screen {

void CentreBar::Show(tk::TextScreen& s, std::string_view text, bool save) {
  const int row = Row(s.Rows());
  if (save && !saved_) {
    std::array<tk::Cell, tk::kColumns> cells;
    for (int x = 1; x <= tk::kColumns; ++x) cells[static_cast<std::size_t>(x - 1)] = s.At(x, row);
    saved_ = cells;
    // Hide uses this row, so the cells return to where they came from even if the screen's row
    // count has changed since.
    row_ = row;
  }
  std::string bar = "\xDC\xDF\xDC\xDF ";
  bar.append(text);
  bar.append(" \xDF\xDC\xDF\xDC");
  if (bar.size() < tk::kColumns) {
    // In 80 columns, a bar of 31 gets 24 blanks on the left and 25 on the right.
    const std::size_t left = (tk::kColumns - bar.size()) / 2;
    bar = std::string(left, ' ') + bar;
    bar.resize(tk::kColumns, ' ');
  }
  // Over every owner: the bar must be seen whatever lies there.
  for (std::size_t i = 0; i < bar.size() && i < tk::kColumns; ++i)
    s.PutRaw(static_cast<int>(i) + 1, row, {static_cast<std::uint8_t>(bar[i]), kAttr});
}

void CentreBar::Hide(tk::TextScreen& s) {
  if (!saved_) return;
  for (int x = 1; x <= tk::kColumns; ++x) s.PutRaw(x, row_, (*saved_)[static_cast<std::size_t>(x - 1)]);
  saved_.reset();
}

}  // namespace qx::screen
