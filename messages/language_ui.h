// The language file's question boxes, help texts and dialogs turned into the
// toolkit's message boxes, help windows and dialogs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages/language_items.h"

namespace qx::tk {
class Toolkit;
class Dialog;
class MessageBox;
}  // namespace qx::tk

namespace qx {

class MessageCatalog;

// Region ids of the owner map.
inline constexpr std::uint8_t kHelpRegionId = 10;
inline constexpr std::uint8_t kQuestionRegionId = 15;

// Question n as a message box, its lines and title filled with `arguments`
// (joined by "|"). Returns the chosen button's exit code (9 for the first),
// 0 when the operator closes the box with Esc.
int Ask(int n, std::string_view arguments = {});
int Ask(tk::Toolkit& tk, MessageCatalog& catalog, int n, std::string_view arguments = {});

// What Ask puts in its box, for callers that want to look before running it.
std::unique_ptr<tk::MessageBox> BuildQuestionBox(tk::Toolkit& tk, const Question& q, std::string_view arguments);
// A question button's label before the labels are padded to one width:
// " label ", at most 25 characters.
std::string QuestionLabel(std::string_view label);

// Text block n as a help window; following a link opens the block it names,
// closing the window ends the help.
void Help(int n);
void Help(tk::Toolkit& tk, MessageCatalog& catalog, int n);

// How a help link is shown on the window's bottom row: the key and the
// linked text's title.
std::string HelpLinkLabel(std::uint16_t key, std::string_view title);

// Dialog n as a toolkit dialog in region `regionId`, its title filled with
// `titleArguments`. The caller sets the controls' values, runs it and reads
// them back by their place in the focus order (tk::Dialog::At). Controls
// of kinds the station does not build keep their place but take no focus.
std::unique_ptr<tk::Dialog> BuildDialog(int n, std::uint8_t regionId, std::string_view titleArguments = {});
std::unique_ptr<tk::Dialog> BuildDialog(tk::Toolkit& tk, MessageCatalog& catalog, int n, std::uint8_t regionId,
                                        std::string_view titleArguments = {});
// The same from a parsed dialog.
std::unique_ptr<tk::Dialog> BuildDialog(tk::Toolkit& tk, const Dialog& layout, std::uint8_t regionId,
                                        std::string_view titleArguments = {});

}  // namespace qx
