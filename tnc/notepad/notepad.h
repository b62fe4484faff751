// The notepad: the station's editor window (ContentCode 250), in which the
// operator writes the station's texts, scripts and parameter files. Its
// lines are the text itself, without kind bytes. Typing makes a line at
// most 255 characters long; a longer line that comes from a file is kept
// whole (it can be shortened, not lengthened). The whole text may take at
// most a set number of heap bytes (half of what was free at the start),
// and what would pass it is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "channel/display_buffer.h"

namespace qx::tnc {

class Notepad : public channel::DisplayBuffer {
 public:
  static constexpr std::uint8_t kContentCode = 250;
  static constexpr std::size_t kLineWidth = 255;
  static constexpr std::int32_t kMaxLines = 65535;
  static constexpr std::uint32_t kDefaultLimit = 2u * 1024u * 1024u;

  // What a paste does after it put the clip in.
  enum class Paste {
    kStay,      // Ctrl-X: the cursor behind the clip
    kSplit,     // Ctrl-V: and the line split there
    kNextLine,  // Ctrl-A: the cursor back where it was, one line down
  };

  Notepad();

  // The heap bytes the text may take (line costs as the heap counts them).
  void SetMemoryLimit(std::uint32_t bytes);
  std::uint32_t MemoryLimit() const { return ByteBudget(); }
  // Whether `extra` more bytes still fit under the limit.
  bool Fits(std::int64_t extra) const;

  // Over the limits the last lines go (not the oldest, as in the other
  // buffers) and the text is marked incomplete.
  void TrimToLimits() override;

  // Line n of the text, from 1; empty outside it.
  std::string Line(int n) const;
  int Lines() const { return static_cast<int>(LineCount()); }
  std::string CurrentLine() const { return Line(line); }

  // The text emptied to one empty line, the cursor on its start.
  void Empty();
  // A line added at the end, whole, when it fits under the limit; false
  // otherwise.
  bool AppendLine(std::string_view text);
  // Whether a line is longer than typing makes one.
  bool HasLongLine() const;

  // Editing at the cursor; each returns whether the text changed (and then
  // sets `modified`). Nothing changes where a line would pass 255
  // characters or the text its memory limit; a clip longer than that goes
  // only into an empty line, so a long line cut with Ctrl-Y can be put
  // back.
  bool Type(char c);
  bool SplitLine();
  bool Backspace();
  bool Delete();
  bool CutLine();   // the cursor line into the clip and out of the text
  void CopyLine();  // the cursor line into the clip
  bool PasteClip(Paste how);

  // Cursor moves; the column is kept within the line (its end is its
  // length + 1).
  void MoveTo(int toLine, int toColumn);
  void MoveBy(int lines, int columns) { MoveTo(line + lines, column + columns); }
  void LineStart() { MoveTo(line, 1); }
  void LineEnd() { MoveTo(line, static_cast<int>(CurrentLine().size()) + 1); }

  // The block mark: from the cursor column; Enter takes the columns from
  // there to the cursor (both included) of the cursor line into the clip.
  void StartMark();
  void EndMark();
  void CancelMark();
  bool Marking() const { return marking_; }

  int line = 1;    // "reg:"
  int column = 1;  // "pos:"
  int top = 1;     // first line shown
  int height = 10; // lines the window showed it in, for the page keys
  std::string fileName;
  bool modified = false;
  bool incomplete = false;
  std::string clip;

 private:
  bool Replace(int n, const std::string& text);
  bool marking_ = false;
  int markColumn_ = 1;
};

}  // namespace qx::tnc
