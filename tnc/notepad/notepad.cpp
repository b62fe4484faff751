#include "tnc/notepad/notepad.h"

#include <algorithm>
#include <limits>

#include "platform/heap.h"

namespace qx::tnc {
namespace {

std::int64_t Cost(std::size_t length) { return platform::Heap::LineCost(static_cast<std::uint32_t>(length)); }

}  // namespace

Notepad::Notepad() : DisplayBuffer(kMaxLines, kDefaultLimit) {
  ContentCode = kContentCode;
  // Lines are never cut here: the editing steps keep typed lines to
  // kLineWidth, and a longer line from a file stays as it came.
  SetLineWidth(std::numeric_limits<std::size_t>::max());
  Empty();
}

void Notepad::SetMemoryLimit(std::uint32_t bytes) { SetLimits(kMaxLines, bytes); }

bool Notepad::Fits(std::int64_t extra) const {
  return static_cast<std::int64_t>(ByteCount()) + extra <= static_cast<std::int64_t>(ByteBudget());
}

void Notepad::TrimToLimits() {
  while (LineCount() > 1 && (ByteCount() > ByteBudget() || static_cast<std::int32_t>(LineCount()) > MaxLines())) {
    RemoveLastLine();
    incomplete = true;
  }
  MoveTo(line, column);
}

std::string Notepad::Line(int n) const {
  return n >= 1 && n <= Lines() ? LineText(static_cast<std::size_t>(n - 1)) : std::string();
}

void Notepad::Empty() {
  CancelMark();
  ClearLines();
  InsertLine(0, "");
  line = column = top = 1;
}

bool Notepad::AppendLine(std::string_view text) {
  // A line longer than the whole limit never fits (and its cost is not
  // worked out, which could pass 32 bits).
  if (text.size() > MemoryLimit() || !Fits(Cost(text.size()))) return false;
  return InsertLine(LineCount(), text);
}

bool Notepad::HasLongLine() const {
  for (int n = 1; n <= Lines(); ++n)
    if (LineText(static_cast<std::size_t>(n - 1)).size() > kLineWidth) return true;
  return false;
}

bool Notepad::Replace(int n, const std::string& text) {
  if (n < 1 || n > Lines()) return false;
  return SetLine(static_cast<std::size_t>(n - 1), text);
}

void Notepad::MoveTo(int toLine, int toColumn) {
  line = std::clamp(toLine, 1, std::max(1, Lines()));
  column = std::clamp(toColumn, 1, static_cast<int>(CurrentLine().size()) + 1);
}

bool Notepad::Type(char c) {
  if (Lines() == 0 && !InsertLine(0, "")) return false;
  std::string text = CurrentLine();
  if (text.size() >= kLineWidth || !Fits(Cost(text.size() + 1) - Cost(text.size()))) return false;
  text.insert(static_cast<std::size_t>(column - 1), 1, c);
  if (!Replace(line, text)) return false;
  ++column;
  modified = true;
  return true;
}

bool Notepad::SplitLine() {
  if (Lines() == 0) return false;
  const std::string text = CurrentLine();
  const std::size_t at = static_cast<std::size_t>(column - 1);
  const std::string left = text.substr(0, at), right = text.substr(at);
  if (!Fits(Cost(left.size()) + Cost(right.size()) - Cost(text.size()))) return false;
  if (!InsertLine(static_cast<std::size_t>(line), right)) return false;
  Replace(line, left);  // never longer than it was
  ++line;
  column = 1;
  modified = true;
  return true;
}

bool Notepad::Backspace() {
  if (column > 1) {
    std::string text = CurrentLine();
    text.erase(static_cast<std::size_t>(column - 2), 1);
    Replace(line, text);
    --column;
    modified = true;
    return true;
  }
  if (line <= 1) return false;
  const std::string before = Line(line - 1), text = CurrentLine();
  // A join that would pass the line width loses nothing: it does not happen.
  if (before.size() + text.size() > kLineWidth) return false;
  if (!Replace(line - 1, before + text)) return false;
  RemoveLine(static_cast<std::size_t>(line - 1));
  --line;
  column = static_cast<int>(before.size()) + 1;
  modified = true;
  return true;
}

bool Notepad::Delete() {
  std::string text = CurrentLine();
  if (static_cast<std::size_t>(column) <= text.size()) {
    text.erase(static_cast<std::size_t>(column - 1), 1);
    Replace(line, text);
    modified = true;
    return true;
  }
  if (line >= Lines()) return false;
  const std::string after = Line(line + 1);
  if (text.size() + after.size() > kLineWidth) return false;
  if (!Replace(line, text + after)) return false;
  RemoveLine(static_cast<std::size_t>(line));
  modified = true;
  return true;
}

bool Notepad::CutLine() {
  if (Lines() == 0) return false;
  clip = CurrentLine();
  if (Lines() > 1) {
    RemoveLine(static_cast<std::size_t>(line - 1));
  } else {
    Replace(line, "");
  }
  MoveTo(line, column);
  modified = true;
  return true;
}

void Notepad::CopyLine() { clip = CurrentLine(); }

bool Notepad::PasteClip(Paste how) {
  if (Lines() == 0) return false;
  const std::string text = CurrentLine();
  if (text.size() + clip.size() > kLineWidth && !text.empty()) return false;
  const std::size_t at = static_cast<std::size_t>(column - 1);
  std::string joined = text;
  joined.insert(at, clip);
  std::int64_t extra = Cost(joined.size()) - Cost(text.size());
  if (how == Paste::kSplit) {
    const std::size_t end = at + clip.size();
    extra = Cost(end) + Cost(joined.size() - end) - Cost(text.size());
  }
  // A full notepad takes nothing, not even part of the clip.
  if (!Fits(extra)) return false;
  if (!Replace(line, joined)) return false;
  modified = true;
  switch (how) {
    case Paste::kStay: column += static_cast<int>(clip.size()); break;
    case Paste::kSplit:
      column += static_cast<int>(clip.size());
      if (!SplitLine()) return true;  // the heap said no; the clip is in
      break;
    case Paste::kNextLine: MoveTo(line + 1, column); break;
  }
  return true;
}

void Notepad::StartMark() {
  marking_ = true;
  markColumn_ = column;
}

void Notepad::EndMark() {
  if (!marking_) return;
  marking_ = false;
  const std::string text = CurrentLine();
  const int from = std::min(markColumn_, column), to = std::max(markColumn_, column);
  if (static_cast<std::size_t>(from) > text.size()) {
    clip.clear();
    return;
  }
  clip = text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

void Notepad::CancelMark() { marking_ = false; }

}  // namespace qx::tnc
