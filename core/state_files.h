// Where the station's state files (STATUS.QX, SCRIPT.QX and their backups)
// are read at start and written at shutdown and by the fatal reports. The
// start-up installs the station's own (core/station_state.h); until then,
// and in tests that want none, the default here reads and writes nothing.
#pragma once

#include <functional>
#include <string_view>

namespace qx::core {

// What a load or a save shows on the progress screen; both empty for none
// (the fatal reports).
struct StateProgress {
  std::function<void(std::string_view)> write;  // a word at the cursor
  std::function<void(bool)> step;               // the step's flag, then the next line
};

class StateFiles {
 public:
  virtual ~StateFiles() = default;
  // Reads the state files; false when one was there but could not be used.
  virtual bool LoadState(const StateProgress& /*progress*/) { return true; }
  // Writes them with backups. True on success.
  virtual bool SaveState(const StateProgress& /*progress*/) { return true; }
};

StateFiles& TheStateFiles();
void SetStateFiles(StateFiles* files);  // not owned; null restores the default
StateFiles* InstalledStateFiles();      // null while the default is in place

}  // namespace qx::core
