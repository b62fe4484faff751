#include "tnc/notepad/notepad_keys.h"

#include <array>

#include "channel/operator_services.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "tnc/notepad/notepad.h"
#include "tnc/notepad/notepad_files.h"
#include "tnc/notepad/notepad_lists.h"
#include "toolkit/key_codes.h"

namespace qx::tnc {
namespace {

namespace key = tk::key;

// The first character typed into the text (the control codes below it are
// the notepad's keys or nothing).
constexpr int kFirstTyped = 32;
constexpr int kLastTyped = 255;

struct NotepadKeyEntry {
  int code;
  void (*act)(Notepad& n);
};

void Left(Notepad& n) { n.MoveBy(0, -1); }
void Right(Notepad& n) { n.MoveBy(0, 1); }
void Up(Notepad& n) { n.MoveBy(-1, 0); }
void Down(Notepad& n) { n.MoveBy(1, 0); }
void Home(Notepad& n) { n.LineStart(); }
void End(Notepad& n) { n.LineEnd(); }
void PageUp(Notepad& n) { n.MoveBy(-n.height, 0); }
void PageDown(Notepad& n) { n.MoveBy(n.height, 0); }
void Enter(Notepad& n) { n.SplitLine(); }
void Backspace(Notepad& n) { n.Backspace(); }
void Delete(Notepad& n) { n.Delete(); }
void Cut(Notepad& n) { n.CutLine(); }
void Copy(Notepad& n) { n.CopyLine(); }
void Mark(Notepad& n) {
  n.StartMark();
  channel::SetHintText(MessageText(text::kMsgNotepadBlockMark));
}
void Paste(Notepad& n) { n.PasteClip(Notepad::Paste::kStay); }
void PasteSplit(Notepad& n) { n.PasteClip(Notepad::Paste::kSplit); }
void PasteNextLine(Notepad& n) { n.PasteClip(Notepad::Paste::kNextLine); }
void Load(Notepad& n) { NotepadOpen(n); }
void SaveAs(Notepad& n) { NotepadSaveAs(n); }
void New(Notepad& n) { NotepadNew(n); }
void DateCodes(Notepad& n) { NotepadInsertFromList(n, text::kDlgPickDateCodes); }
void Keywords(Notepad& n) { NotepadInsertFromList(n, text::kDlgPickKeywords); }
void TextVariables(Notepad& n) { NotepadInsertFromList(n, text::kDlgPickTextVars); }
void SetNames(Notepad& n) { NotepadInsertFromList(n, text::kDlgPickSetCmd); }
void NotepadHelp(Notepad&) { Help(text::kHelpNotepad); }

constexpr std::array<NotepadKeyEntry, 25> kNotepadKeys{{
    {key::kLeft, Left},
    {key::kRight, Right},
    {key::kUp, Up},
    {key::kDown, Down},
    {key::kHome, Home},
    {key::kEnd, End},
    {key::kPgUp, PageUp},
    {key::kPgDn, PageDown},
    {key::kEnter, Enter},
    {key::kBackspace, Backspace},
    {key::kDel, Delete},
    {key::Ctrl('y'), Cut},
    {key::Ctrl('c'), Copy},
    {key::Ctrl('b'), Mark},
    {key::Ctrl('x'), Paste},
    {key::Ctrl('v'), PasteSplit},
    {key::Ctrl('a'), PasteNextLine},
    {key::Alt('l'), Load},
    {key::Alt('s'), SaveAs},
    {key::Alt('n'), New},
    {key::Alt('d'), DateCodes},
    {key::Alt('c'), Keywords},
    {key::Alt('v'), TextVariables},
    {key::Alt('b'), SetNames},
    {key::Alt('h'), NotepadHelp},
}};

// While a block is marked only the keys along the line move the cursor;
// Enter takes the block, Esc drops the mark.
constexpr std::array<NotepadKeyEntry, 4> kMarkKeys{{
    {key::kLeft, Left},
    {key::kRight, Right},
    {key::kHome, Home},
    {key::kEnd, End},
}};

bool MarkKey(Notepad& n, int code) {
  if (code == key::kEnter || code == key::kEsc) {
    if (code == key::kEnter) {
      n.EndMark();
    } else {
      n.CancelMark();
    }
    channel::SetHintText("");
    return true;
  }
  for (const NotepadKeyEntry& k : kMarkKeys) {
    if (k.code != code) continue;
    k.act(n);
    return true;
  }
  return true;  // nothing else while the mark is open
}

}  // namespace

bool NotepadKey(Notepad& n, int code) {
  if (n.Marking()) return MarkKey(n, code);
  for (const NotepadKeyEntry& k : kNotepadKeys) {
    if (k.code != code) continue;
    k.act(n);
    n.MarkNewText(true);
    return true;
  }
  if (code >= kFirstTyped && code <= kLastTyped) {
    n.Type(static_cast<char>(code));
    n.MarkNewText(true);
    return true;
  }
  return false;
}

}  // namespace qx::tnc
