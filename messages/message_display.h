// The station's one message display (MessageDisplay is the name of the hook
// it installs): short notices either typed one after another on the bottom
// screen row (mode 1) or gathered in a small popup in the middle of the
// screen (any other mode) that goes away by itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/cell.h"

namespace qx::tk {
class Toolkit;
class OwnerMap;
class FramedWindow;
class ListView;
class VectorLines;
}  // namespace qx::tk

namespace qx {

class MessageCatalog;

namespace screen {
struct MessageLine;
}

class NoticeDisplay {
 public:
  static constexpr std::uint8_t kLineMode = 1;
  static constexpr std::uint8_t kDefaultWait = 54;
  static constexpr std::size_t kQueueLines = 20;
  // The bottom row while the message line is shown, and the popup.
  static constexpr std::uint8_t kRegionId = 1;
  // ScreenColours entries of the popup.
  static constexpr int kPopupFrame = 25, kPopupTitle = 26, kPopupText = 27;
  // A freshly shown message line starts from this many blanks, so that the
  // first notice clears the row it takes over.
  static constexpr int kBlankLine = 79;

  // What the display asks of the screen when it takes or gives back the
  // bottom row. Unset, both redraw the whole screen.
  struct Hooks {
    std::function<void()> redrawStatus;
    std::function<void()> redrawAll;
  };

  NoticeDisplay(tk::Toolkit& tk, screen::MessageLine& line, MessageCatalog& catalog);
  // The station's toolkit, message line (the one the tick types) and catalog.
  NoticeDisplay();
  // Uninstalls itself and closes the popup.
  ~NoticeDisplay();
  NoticeDisplay(const NoticeDisplay&) = delete;
  NoticeDisplay& operator=(const NoticeDisplay&) = delete;

  // Becomes the receiver of ShowMessage and Display.
  void Install();
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // Queues or shows a notice. In popup mode an empty text takes back the
  // popup's last line.
  void Display(std::string_view text);
  // Runs at every update pass: starts the next notice, ends an expired one.
  void AgeDisplay();
  // Removes what is shown when the mode changes.
  void SetDisplayMode(std::uint8_t mode);
  void SetWaitTicks(std::uint8_t ticks) { waitTicks_ = ticks; }
  // The back-quote key: a popup closes at the next update pass, a message
  // line starts its linger time again.
  void ResetTimer() { started_ = false; }

  std::uint8_t Mode() const { return mode_; }
  std::uint8_t WaitTicks() const { return waitTicks_; }
  bool Shown() const { return shown_; }
  bool LineActive() const { return shown_ && mode_ == kLineMode; }
  // Notices still to be typed, or the popup's lines.
  const std::vector<std::string>& Queue() const { return queue_; }
  // The popup's window on the screen; empty when no popup is open.
  tk::Rect PopupBounds() const;

  // For the owner-map builder: reserves the bottom row while the message
  // line is shown.
  void MarkOwners(tk::OwnerMap& map) const;

 private:
  void DisplayLine(std::string_view text);
  void DisplayPopup(std::string_view text);
  void AgeLine();
  void AgePopup();
  void Append(std::string_view text);
  void LayoutPopup();
  void ClosePopup();
  void HideLine();
  void RebuildOwners();
  void RedrawAll();
  void RedrawStatus();
  std::uint32_t Elapsed() const;

  tk::Toolkit& tk_;
  screen::MessageLine& line_;
  MessageCatalog& catalog_;
  Hooks hooks_;
  std::uint8_t mode_ = kLineMode;
  std::uint8_t waitTicks_ = kDefaultWait;
  std::uint32_t startTicks_ = 0;
  bool started_ = false;
  std::vector<std::string> queue_;
  bool shown_ = false;
  bool installed_ = false;
  std::unique_ptr<tk::VectorLines> popupSource_;
  std::unique_ptr<tk::FramedWindow> popup_;
  std::unique_ptr<tk::ListView> popupView_;
};

}  // namespace qx
