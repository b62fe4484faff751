// Where the station's state files (STATUS.QX, SCRIPT.QX and their backups)
// are read at start and written at shutdown and by the fatal reports.
//
// NOT BUILT YET: no part writes or reads the state files so far, so the
// station starts every run from its settings and layout alone. The start-up,
// the shutdown and both reports already call through here; the state-file
// code installs itself with SetStateFiles when it lands.
#pragma once

#include <functional>
#include <string_view>

namespace qx::core {

class StateFiles {
 public:
  virtual ~StateFiles() = default;
  // Reads the state files; true when the station's objects were restored.
  virtual bool LoadState() { return true; }
  // Writes them with backups; `progress` writes progress words at the
  // progress cursor. True on success.
  virtual bool SaveState(const std::function<void(std::string_view)>& /*progress*/) { return true; }
};

StateFiles& TheStateFiles();
void SetStateFiles(StateFiles* files);  // not owned; null restores the default

}  // namespace qx::core
