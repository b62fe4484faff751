// The frequency chooser (Alt-Q on a channel): a line of QRG.LST, or a typed
// name, becomes the name of the channel's port.
#pragma once

#include <string>

namespace qx::tnc {

// True when the port got a new name.
bool FrequencyChooser(int portNumber, const std::string& stationDirectory);

}  // namespace qx::tnc
