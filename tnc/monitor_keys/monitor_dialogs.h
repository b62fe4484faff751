// The settings dialogs of a port buffer and of the heard list. Each
// returns true when the operator stored the values.
#pragma once

namespace qx::tnc {

class HeardList;
class PortBuffer;

// Own call, unproto path, how often a line is sent, the flags C, D, d and
// whether own transmissions are shown.
bool PortBufferSettingsDialog(PortBuffer& buffer);
// The three notices and the time after which a station is gone.
bool HeardSettingsDialog(HeardList& heard);

}  // namespace qx::tnc
