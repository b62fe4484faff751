// The shared list chooser: one list of up to 3998 lines (or a list the
// caller registers instead), shown in a framed window with region id 30.
// A caller empties it, appends lines, runs it, reads the highlighted or
// marked entries and closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::tk {

constexpr int kChoiceCapacity = 3998;
constexpr int kChoiceAccepted = 3;
constexpr int kChoiceCancelled = 4;

// Empties the shared list and forgets a caller's list.
void NewChoiceList();
// Appends a line; false when the list is full.
bool AddChoice(std::string line);
std::vector<std::string>& ChoiceLines();
// Shows `list` (not owned) in place of the shared list until the next NewChoiceList.
void UseChoiceList(std::vector<std::string>* list);

// 3 accepted (Enter, double click), 4 cancelled (Esc). With marking, Space
// toggles the highlighted entry's mark, "+" marks all, "-" none. Frame
// style 0 none, 1 single, 2 double. The title is the text of message
// `titleMessage` (through the toolkit's message lookup) or given as text.
int RunChoiceList(int width, int titleMessage, int x1, int y1, int x2, int y2, int style, bool marking);
int RunChoiceList(int width, std::string_view title, int x1, int y1, int x2, int y2, int style, bool marking);

// 1-based entry highlighted at the end of the run (0 when empty).
int ChoiceHighlight();
bool ChoiceMarked(int i);
std::vector<int> ChoiceMarks();

// Disposes of the lines and closes the window (the screen is drawn again).
void CloseChoiceList();

}  // namespace qx::tk
