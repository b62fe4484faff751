#include "toolkit/choice_list.h"

#include <memory>

#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_box.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

namespace {

constexpr std::uint8_t kChoiceRegion = 30;

struct ChoiceState {
  std::vector<std::string> lines;
  std::vector<std::string>* callerList = nullptr;
  std::unique_ptr<FramedWindow> window;
  std::unique_ptr<ListBox> box;
  Toolkit* tk = nullptr;
  std::uint64_t serial = 0;
};

// Objects of a toolkit that is gone cannot be closed; they are let go.
void Forget(ChoiceState& s) {
  if (s.window && (!HasToolkit() || s.tk != &TheToolkit() || s.serial != TheToolkit().Serial())) {
    (void)s.window.release();
    (void)s.box.release();
  }
}

ChoiceState& State() {
  static ChoiceState s;
  return s;
}

}  // namespace

void NewChoiceList() {
  ChoiceState& s = State();
  s.lines.clear();
  s.callerList = nullptr;
}

bool AddChoice(std::string line) {
  ChoiceState& s = State();
  if (static_cast<int>(s.lines.size()) >= kChoiceCapacity) return false;
  s.lines.push_back(std::move(line));
  return true;
}

std::vector<std::string>& ChoiceLines() { return State().lines; }

void UseChoiceList(std::vector<std::string>* list) { State().callerList = list; }

int RunChoiceList(int width, int titleMessage, int x1, int y1, int x2, int y2, int style, bool marking) {
  return RunChoiceList(width, TheToolkit().MessageText(titleMessage), x1, y1, x2, y2, style, marking);
}

int RunChoiceList(int width, std::string_view title, int x1, int y1, int x2, int y2, int style, bool marking) {
  ChoiceState& s = State();
  Toolkit& tk = TheToolkit();
  const FrameStyle frame = style == 2 ? FrameStyle::kDouble : style == 1 ? FrameStyle::kSingle : FrameStyle::kNone;
  // A window left open by a run before is reused, marks and all.
  Forget(s);
  if (!s.window) {
    s.box.reset();
    s.window = std::make_unique<FramedWindow>(tk, kChoiceRegion, Rect{x1, y1, x2, y2}, frame, std::string(title));
    s.box = std::make_unique<ListBox>(tk, *s.window);
    s.tk = &tk;
    s.serial = tk.Serial();
  }
  s.window->Move({x1, y1, x2, y2});
  s.window->SetStyle(frame);
  s.window->SetTitle(std::string(title));
  s.box->SetArea(s.window->Inner(), frame == FrameStyle::kNone ? 0 : x2);
  s.box->UseList(s.callerList ? s.callerList : &s.lines);
  s.box->SetItemWidth(width);
  s.box->SetMarking(marking);
  s.box->SetActive(true);
  if (!s.window->IsOpen()) s.window->Open();
  tk.Regions().Attach(&s.window->Key(), PartSlot::kListBox, s.box.get());
  s.box->Draw();
  for (;;) {
    const KeyEvent e = tk.Input().Read();
    if (e.code == key::kEsc) return kChoiceCancelled;
    if (s.box->HandleKey(e) == ListBox::Result::kAccepted) return kChoiceAccepted;
  }
}

int ChoiceHighlight() { return State().box ? State().box->Highlight() : 0; }

bool ChoiceMarked(int i) { return State().box && State().box->Marked(i); }

std::vector<int> ChoiceMarks() { return State().box ? State().box->Marks() : std::vector<int>{}; }

void CloseChoiceList() {
  ChoiceState& s = State();
  s.lines.clear();
  s.lines.shrink_to_fit();
  s.callerList = nullptr;
  // The window object goes first: closing it draws the screen, and the
  // list box must be gone from its region by then.
  Forget(s);
  if (s.window && s.box) s.tk->Regions().Detach(s.box.get());
  if (s.window) s.window->Close();
  s.window.reset();
  s.box.reset();
  s.tk = nullptr;
}

}  // namespace qx::tk
