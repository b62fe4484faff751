// Where the picker finds fastdir.lst and edit.lst, how many floppy drives
// it offers, and the restrictions the open and save dialogs check.
#pragma once

#include <string>

namespace qx {

// The DOS directory that holds fastdir.lst and edit.lst ("C:\QX" unless the
// station sets its station directory here at start-up).
void SetPickerListDirectory(std::string dosDirectory);
const std::string& PickerListDirectory();
// The list directory with a backslash and `fileName`.
std::string PickerListFile(const std::string& fileName);

// Floppy drives the directory list offers: A: always, B: too when it is
// mapped. An unmapped floppy answers with a message when it is picked.
int FloppyCount();

// Restrictions of OpenFileDialog and SaveFileDialog: an extension of three
// characters and a directory in the form DriveOf + ":" + DirOf ("C:\QX");
// empty means any. A caller sets them before the dialog and clears them
// after it (RestrictionScope does both).
std::string& RequiredExtension();
std::string& RequiredDirectory();

class RestrictionScope {
 public:
  RestrictionScope(std::string extension, std::string directory);
  ~RestrictionScope();
  RestrictionScope(const RestrictionScope&) = delete;
  RestrictionScope& operator=(const RestrictionScope&) = delete;
};

}  // namespace qx
