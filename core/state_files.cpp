/*
 * Keeps one unowned pointer to the installed state files, with a shared default object answering
 * while that pointer is null.
 */
#include "core/state_files.h"

namespace qx::core {
namespace {

StateFiles*& Installed() {
  static StateFiles* files = nullptr;
  return files;
}

}  // namespace

StateFiles& TheStateFiles() {
  static StateFiles none;
  return Installed() != nullptr ? *Installed() : none;
}

void SetStateFiles(StateFiles* files) { Installed() = files; }

StateFiles* InstalledStateFiles() { return Installed(); }

}  // namespace qx::core
