// What the operator dialogs share: their region, the controls by their place
// and the small texts their titles and lists are filled with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/dialog.h"

namespace qx::channel {

class ChannelRecord;

namespace dialogs {

inline constexpr std::uint8_t kRegion = 37;

// Control n of the dialog as a T; null when the language file's layout has
// no such control there.
template <typename T>
T* Control(tk::Dialog& d, int n) {
  return d.ControlCount() >= n ? d.As<T>(n) : nullptr;
}

// A number right-aligned and zero-padded in `width` columns, cut to its
// first digits when longer.
std::string Padded(long value, int width);

// The channel is the operator's link to a station: a channel or the
// console with a station on it (a port buffer's remote call is its
// unproto path, not a station).
bool HasStation(const ChannelRecord& channel);
bool IsPortBuffer(const ChannelRecord& channel);

// Question 104 with the running transfer's file; true when the operator
// let it stop (fileactive := 0) or none runs, false to leave it be.
bool StopRunningTransfer(ChannelRecord& channel);

}  // namespace dialogs
}  // namespace qx::channel
