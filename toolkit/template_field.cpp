/*
 * Edits text laid over a fixed template. value_ has the template's length: literal characters are
 * copied once and stay, while input places hold a typed character or a blank. The cursor moves
 * through Step, which passes over literals, and Fits decides for both typing and SetValue what a
 * place takes.
 */
#include "toolkit/template_field.h"

#include <cctype>

#include "platform/cp437.h"
#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

TemplateField::TemplateField(int column, int row, std::string templ, std::string label)
    : column_(column), row_(row), template_(std::move(templ)), label_(std::move(label)) {
  // An empty template takes any text: one free place. (Appending rather than
  // assigning a literal keeps g++'s -Wrestrict false alarm away.)
  if (template_.empty()) template_.push_back('*');
  // The template ##.## starts as two blanks, a dot and two blanks.
  value_ = template_;
  for (char& c : value_)
    if (IsInputPlace(c)) c = ' ';
  cursor_ = Step(-1, 1);
}

bool TemplateField::Fits(char t, unsigned char c) const {
  switch (t) {
    case '#': return c >= '0' && c <= '9';
    // Codes from 0x80 count as letters whatever the locale says; isalpha needs the unsigned value.
    case '@': return std::isalpha(c) != 0 || c >= 0x80;
    case '!':
    case '*': return c >= ' ';
    default: return false;
  }
}

// The next input place from `from` in direction `dir`, or `from` when none.
int TemplateField::Step(int from, int dir) const {
  for (int i = from + dir; i >= 0 && i < static_cast<int>(template_.size()); i += dir)
    if (IsInputPlace(template_[static_cast<std::size_t>(i)])) return i;
  // A start of -1 with no place found becomes 0, so the cursor set by the constructor still
  // indexes the template.
  return from < 0 ? 0 : from;
}

void TemplateField::SetValue(std::string_view v) {
  // Characters match by position, literals included: for ##.##, the text 12.34 fills every place,
  // but 1234 gives 12.4 and a blank. Missing or unfit characters leave blanks.
  for (std::size_t i = 0; i < template_.size(); ++i) {
    if (!IsInputPlace(template_[i])) continue;
    const auto c = i < v.size() ? static_cast<unsigned char>(v[i]) : ' ';
    value_[i] = Fits(template_[i], c) ? (template_[i] == '!' ? cp437::UpCase(static_cast<char>(c)) : static_cast<char>(c)) : ' ';
  }
}

int TemplateField::FieldX(const Dialog& d) const { return d.X(column_) + VisibleLength(label_); }

void TemplateField::Draw(Dialog& d, bool focused) {
  TextScreen& s = d.Screen();
  DrawHot(s, d.X(column_), d.Y(row_), label_, d.Colour(kDialogBody), d.Colour(kDialogHot));
  s.Write(FieldX(d), d.Y(row_), value_, d.Colour(focused ? kFieldFocused : kField));
  if (focused) {
    s.SetCursor(FieldX(d) + cursor_, d.Y(row_));
    s.ShowCursor(true);
  }
}

// Draw turns the cursor on for a focused field, so only the loss of focus needs work here.
void TemplateField::FocusChanged(Dialog& d, bool gained) {
  if (!gained) d.Screen().ShowCursor(false);
}

bool TemplateField::Hit(const Dialog& d, int x, int y) const {
  return y == d.Y(row_) && x >= d.X(column_) && x < FieldX(d) + static_cast<int>(template_.size());
}

KeyResult TemplateField::HandleKey(Dialog& d, const KeyEvent& e) {
  const auto place = [&](int i) -> char& { return value_[static_cast<std::size_t>(i)]; };
  switch (e.code) {
    case key::kLeft: cursor_ = Step(cursor_, -1); break;
    case key::kRight: cursor_ = Step(cursor_, 1); break;
    case key::kHome: cursor_ = Step(-1, 1); break;
    case key::kEnd: cursor_ = Step(static_cast<int>(template_.size()), -1); break;
    case key::kBackspace: {
      const int prev = Step(cursor_, -1);
      // Step returns its start when no place lies before it, so Backspace on the first place
      // clears nothing.
      if (prev != cursor_) {
        cursor_ = prev;
        place(cursor_) = ' ';
      }
      break;
    }
    // The check matters for a template of literals only, where the cursor can rest on a literal
    // that must stay.
    case key::kDel: place(cursor_) = IsInputPlace(template_[static_cast<std::size_t>(cursor_)]) ? ' ' : place(cursor_); break;
    case key::kMouseLeft:
    case key::kDoubleLeft: {
      const int i = e.x - FieldX(d);
      // A click on the label or on a literal leaves the cursor where it was.
      if (i >= 0 && i < static_cast<int>(template_.size()) && IsInputPlace(template_[static_cast<std::size_t>(i)]))
        cursor_ = i;
      break;
    }
    default: {
      // Control and extended codes not used above are left to the caller, without a beep.
      if (e.code < ' ' || e.code > 255) return KeyResult::Ignored();
      const char t = template_[static_cast<std::size_t>(cursor_)];
      const auto c = static_cast<unsigned char>(e.code);
      if (!IsInputPlace(t) || !Fits(t, c)) {
        d.Tk().Beep();
        return KeyResult::Handled();
      }
      place(cursor_) = t == '!' ? cp437::UpCase(static_cast<char>(c)) : static_cast<char>(c);
      // Typing at index 1 of ##.## moves the cursor to 3, past the dot. At the last place it
      // stays, and the next character overwrites the one there.
      cursor_ = Step(cursor_, 1);
    }
  }
  d.DrawControl(d.Focus());
  return KeyResult::Handled();
}

}  // namespace qx::tk
