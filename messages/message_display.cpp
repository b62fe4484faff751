/*
 * Shows short notices in one of two ways, sharing one queue, one timer and the shown_ flag. In
 * line mode the queue holds notices waiting to be typed, and AgeDisplay starts the next one when
 * the line is free, then hides the line after a wait. In the other modes the queue is the popup's
 * content, and the popup closes once its time is up. AgeDisplay must be called regularly for
 * either to advance or disappear. Taking or giving back screen space rebuilds the owner map before
 * redrawing.
 */
#include "messages/message_display.h"

#include <algorithm>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "screen/acoustic_signals.h"
#include "screen/message_line.h"
#include "screen/screen_colours.h"
#include "toolkit/framed_window.h"
#include "toolkit/line_source.h"
#include "toolkit/list_view.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

std::uint8_t Colour(int entry) { return screen::TheScreenColours()[entry]; }

}  // namespace

// The popup's line source points at queue_, so changes to the queue reach the list view without
// binding it again. queue_ is declared before popupSource_ and so outlives it.
NoticeDisplay::NoticeDisplay(tk::Toolkit& tk, screen::MessageLine& line, MessageCatalog& catalog)
    : tk_(tk), line_(line), catalog_(catalog), popupSource_(std::make_unique<tk::VectorLines>(&queue_)) {}

NoticeDisplay::NoticeDisplay() : NoticeDisplay(tk::TheToolkit(), screen::TheSignals().Line(), TheCatalog()) {}

NoticeDisplay::~NoticeDisplay() {
  // The installed hook captures this, so it must be gone before the object is.
  if (installed_) SetMessageDisplay({});
  if (popup_) {
    // At shutdown nothing is drawn again.
    tk_.Regions().Detach(popupView_.get());
    popup_->Hide();
  }
}

void NoticeDisplay::Install() {
  // Texts kept while no display was installed are delivered during this call, so Display can run
  // before Install returns.
  SetMessageDisplay([this](std::string_view text) { Display(text); });
  installed_ = true;
}

tk::Rect NoticeDisplay::PopupBounds() const {
  if (!popup_) return {1, 1, 0, 0};
  return popup_->Bounds();
}

void NoticeDisplay::MarkOwners(tk::OwnerMap& map) const {
  if (!LineActive()) return;
  const int row = tk_.Screen().Rows();
  map.Mark({1, row, tk::kColumns, row}, kRegionId);
}

void NoticeDisplay::RebuildOwners() {
  tk_.BuildOwnerMap();
  // Done here as well, so the row stays reserved whatever builder is installed.
  MarkOwners(tk_.Screen().Owners());
}

void NoticeDisplay::RedrawAll() {
  if (hooks_.redrawAll) hooks_.redrawAll();
  else tk_.RedrawAll();
}

void NoticeDisplay::RedrawStatus() {
  if (hooks_.redrawStatus) hooks_.redrawStatus();
  else RedrawAll();
}

std::uint32_t NoticeDisplay::Elapsed() const {
  // The tick count starts again at midnight.
  const std::uint32_t now = platform::TheClock().Ticks();
  // Adding a full day first keeps the unsigned subtraction from wrapping. A start 10 ticks before
  // midnight and a current count of 5 give 15.
  return (now + platform::kTicksPerDay - startTicks_) % platform::kTicksPerDay;
}

void NoticeDisplay::Append(std::string_view text) {
  queue_.push_back(cp437::Cut(text));
  // A full queue drops its oldest notice, which in line mode is then never typed.
  if (queue_.size() > kQueueLines) queue_.erase(queue_.begin());
}

void NoticeDisplay::Display(std::string_view text) {
  if (mode_ == kLineMode) DisplayLine(text);
  else DisplayPopup(text);
}

void NoticeDisplay::DisplayLine(std::string_view text) {
  if (!shown_) {
    line_.text.assign(kBlankLine, ' ');
    queue_.clear();
    // Must be set before RebuildOwners, because MarkOwners reserves the row only while LineActive
    // is true.
    shown_ = true;
    RebuildOwners();
    RedrawStatus();
  }
  Append(text);
  // Stops the linger time, so that it starts again only after the last queued notice has been
  // typed.
  started_ = false;
  AgeDisplay();
}

void NoticeDisplay::DisplayPopup(std::string_view text) {
  tk::TextScreen& screen = tk_.Screen();
  const int cursorX = screen.CursorX(), cursorY = screen.CursorY();
  if (text.empty()) {
    // Takes back the last line; nothing to take back when nothing is shown.
    if (!shown_) return;
    // A shown popup has at least one line, since the popup closes as soon as the queue is empty.
    queue_.pop_back();
    if (queue_.empty()) ClosePopup();
    else LayoutPopup();
  } else {
    if (!shown_) {
      // The time runs from the first notice; later ones do not restart it but lengthen the limit
      // in AgePopup.
      startTicks_ = platform::TheClock().Ticks();
      started_ = true;
      queue_.clear();
    }
    Append(text);
    LayoutPopup();
    shown_ = true;
  }
  screen.SetCursor(cursorX, cursorY);
}

void NoticeDisplay::LayoutPopup() {
  tk::TextScreen& screen = tk_.Screen();
  int w = 0;
  for (const std::string& l : queue_) w = std::max(w, static_cast<int>(l.size()));
  const int k = screen.Columns();
  const int h = static_cast<int>(queue_.size()) + 2;
  tk::Rect r;
  // With 80 columns and a longest line of 20, the popup spans columns 20 to 60. The clamps keep it
  // at least 21 columns wide and need a screen of at least 50 columns.
  r.x1 = std::clamp(k / 2 - w / 2 - 10, 1, 30);
  r.x2 = std::clamp(k / 2 + w / 2 + 10, 50, k);
  // One line on 25 rows gives h = 3, so the popup takes rows 12 to 14.
  r.y1 = std::max(1, (screen.Rows() - h) / 2 + 1);
  r.y2 = std::min(screen.Rows(), r.y1 + h - 1);
  const tk::Rect inner{r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};

  if (!popup_) {
    popup_ = std::make_unique<tk::FramedWindow>(tk_, kRegionId, r, tk::FrameStyle::kSingle,
                                                catalog_.FixedText(text::kFixedPopupTitle));
    popup_->SetColours(Colour(kPopupFrame), Colour(kPopupTitle), Colour(kPopupText));
    popupView_ = std::make_unique<tk::ListView>(tk_, popup_->Key(), inner, 0);
    popupView_->SetColours(Colour(kPopupText), Colour(kPopupFrame));
    popupView_->Bind(popupSource_.get());
    popup_->Open();
    tk_.Regions().Attach(&popup_->Key(), tk::PartSlot::kListView, popupView_.get());
    popupView_->ScrollToEnd();
    popupView_->Draw();
    return;
  }
  popupView_->SetArea(inner, 0);
  popupView_->ScrollToEnd();
  if (popup_->Bounds() == r) {
    popup_->Draw();
    popupView_->Draw();
    return;
  }
  // A smaller popup leaves cells that what lies behind must paint again.
  popup_->Move(r);
  RebuildOwners();
  RedrawAll();
}

void NoticeDisplay::ClosePopup() {
  queue_.clear();
  shown_ = false;
  if (!popup_) return;
  // The regions were given a plain pointer to the view, so it is detached before the view is
  // destroyed.
  tk_.Regions().Detach(popupView_.get());
  popup_->Hide();
  popupView_.reset();
  popup_.reset();
  RebuildOwners();
  RedrawAll();
}

void NoticeDisplay::HideLine() {
  line_.position = line_.target;
  queue_.clear();
  shown_ = false;
  RebuildOwners();
  RedrawAll();
}

void NoticeDisplay::AgeDisplay() {
  if (!shown_) return;
  if (mode_ == kLineMode) AgeLine();
  else AgePopup();
}

void NoticeDisplay::AgeLine() {
  if (line_.Typing()) return;
  if (!queue_.empty()) {
    const std::string& next = queue_.front();
    // A shorter notice blanks the rest of the longer one before it.
    const int target = static_cast<int>(
        std::max(line_.text.size(), std::min<std::size_t>(next.size(), screen::MessageLine::kWidth)));
    // On a fresh line the text is 79 blanks, so a notice of 10 characters still gets a target of
    // 79.
    line_.Start(next, target);
    queue_.erase(queue_.begin());
    return;
  }
  // The wait begins at the first pass that finds nothing being typed and nothing queued.
  // ResetTimer leads back here.
  if (!started_) {
    startTicks_ = platform::TheClock().Ticks();
    started_ = true;
    return;
  }
  if (Elapsed() > waitTicks_) HideLine();
}

void NoticeDisplay::AgePopup() {
  // Each line adds one wait: three lines at 54 ticks last until more than 162 have passed. A timer
  // cleared by ResetTimer closes the popup at once.
  if (!started_ || Elapsed() > static_cast<std::uint32_t>(queue_.size()) * waitTicks_) ClosePopup();
}

void NoticeDisplay::SetDisplayMode(std::uint8_t mode) {
  if (mode == mode_) return;
  // Both modes use the same queue and flag, so the old display is removed under its own mode
  // before the switch.
  if (shown_) {
    if (mode_ == kLineMode) HideLine();
    else ClosePopup();
  }
  mode_ = mode;
}

}  // namespace qx
