// Question boxes and help texts of the language file shown with the
// toolkit's message box and help window. The picker needs them; they are
// general and may move to the messages layer.
#pragma once

#include <string_view>

namespace qx {

// Shows question n filled with `arguments` (joined by "|") and returns the
// answer: 9 for the first button, 10 for the second, ...; 0 for Esc.
int Ask(int question, std::string_view arguments = {});

// Shows help text n until the reader closes it.
void ShowHelpText(int n);

}  // namespace qx
