// The history log: one line for every connection, disconnection and
// heard-list event, stamped with the date and time.
#pragma once

#include <string_view>

#include "channel/display_buffer.h"

namespace qx::tnc {

class HistoryLog {
 public:
  // The events and the letter each is shown with.
  enum Event : int {
    kOutgoing = 0,
    kIncoming = 1,
    kNode = 2,
    kDisconnected = 3,
    kHeardFirst = 4,
    kHeardBack = 5,
    kHeardGone = 6,
  };

  // The buffer the lines go to (not owned).
  void Attach(channel::DisplayBuffer* shown) { shown_ = shown; }
  // A line for `event` with its text (a call and a channel or port); an
  // event outside the list has "?" for its letter.
  void HistoryAdd(int event, std::string_view text);

  static char Letter(int event);

 private:
  channel::DisplayBuffer* shown_ = nullptr;
};

}  // namespace qx::tnc
