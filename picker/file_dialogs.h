// The dialogs on top of the picker: open an existing file, prepare a file
// for writing (the old one kept as .BAK) and delete a file after a question.
// Open and save check RequiredExtension and RequiredDirectory.
#pragma once

#include <string>

namespace qx {

// True when an existing, openable file meeting the restrictions was chosen;
// it is then stored in `name` (in capitals).
bool OpenFileDialog(std::string& name);

// True when a name meeting the restrictions was accepted and an empty file
// created under it; the name is stored in `name` in capitals. An existing
// file is moved to its .BAK name first, after the operator agreed.
bool SaveFileDialog(std::string& name);

// True when the file was deleted after the operator agreed.
bool DeleteFileDialog(const std::string& name);

}  // namespace qx
