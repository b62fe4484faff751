// A framed dialog of controls that take the focus in the order they were
// added (Tab, Shift-Tab). Run waits for keys until a control ends it with
// an exit code; the dialog keeps its state, so it can be run again.
// Positions of controls are columns and rows inside the window: column 1
// is the first cell after the left frame, row 1 the first below the top.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/framed_window.h"
#include "toolkit/key_event.h"
#include "toolkit/look.h"
#include "toolkit/text_screen.h"

namespace qx::tk {

class Dialog;

// What a control did with a key.
struct KeyResult {
  enum Kind { kIgnored, kHandled, kExit, kNextControl } kind = kIgnored;
  int exitCode = 0;
  static KeyResult Ignored() { return {}; }
  static KeyResult Handled() { return {kHandled, 0}; }
  static KeyResult Exit(int code) { return {kExit, code}; }
  static KeyResult Next() { return {kNextControl, 0}; }
};

class Control {
 public:
  virtual ~Control() = default;
  virtual void Draw(Dialog& d, bool focused) = 0;
  virtual bool Focusable() const { return true; }
  virtual KeyResult HandleKey(Dialog& d, const KeyEvent& e) = 0;
  // A key that picks this control from anywhere in the dialog (a button's
  // hot key, a group item's hot key).
  virtual KeyResult HotKey(Dialog&, const KeyEvent&) { return KeyResult::Ignored(); }
  // Whether a click at the screen cell lands on this control.
  virtual bool Hit(const Dialog&, int, int) const { return false; }
  virtual void FocusChanged(Dialog&, bool) {}
  // Makes the value consistent (a number within its limits).
  virtual void Commit() {}
};

class Dialog : public Drawable {
 public:
  // A filter sees every key first: 0 lets it through, -1 swallows it, a
  // positive value ends the run with that exit code.
  using KeyFilter = std::function<int(Dialog&, const KeyEvent&)>;

  Dialog(Toolkit& tk, std::uint8_t regionId, Rect rect, std::string title,
         FrameStyle style = FrameStyle::kSingle);
  ~Dialog() override;

  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    controls_.push_back(std::move(c));
    return ref;
  }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  // 1-based, in the order added.
  Control& At(int n) { return *controls_[static_cast<std::size_t>(n - 1)]; }
  template <typename T>
  T* As(int n) { return dynamic_cast<T*>(&At(n)); }

  // The control that has the focus (1-based); unfocusable ones are skipped.
  int Focus() const { return focus_; }
  void SetFocus(int n);
  void FocusNext(int step = 1);

  void SetKeyFilter(KeyFilter f) { filter_ = std::move(f); }

  // Opens the window when it is not open, then runs until an exit code.
  int Run();
  void Open();
  // Closes the window (and redraws the screen).
  void Close();
  bool IsOpen() const { return window_.IsOpen(); }

  void Draw() override;
  void DrawControl(int n);

  Toolkit& Tk() { return tk_; }
  TextScreen& Screen();
  FramedWindow& Window() { return window_; }
  std::uint8_t RegionId() const { return window_.Key().id; }
  // Screen cell of a position inside the window.
  int X(int column) const { return window_.Bounds().x1 + column; }
  int Y(int row) const { return window_.Bounds().y1 + row; }
  std::uint8_t Colour(LookEntry e) const;

 private:
  KeyResult Dispatch(const KeyEvent& e);

  Toolkit& tk_;
  FramedWindow window_;
  std::vector<std::unique_ptr<Control>> controls_;
  int focus_ = 0;
  KeyFilter filter_;
};

}  // namespace qx::tk
