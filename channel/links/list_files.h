// The operator's prepared lists in the station directory: connect.lst
// (targets of the connect dialog), disconn.lst and message.lst (texts run
// on channels from the disconnect and message dialogs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::channel {

struct ListEntry {
  std::string shown;  // the line as the list shows it
  std::string value;  // what it stands for: the text after its first "=", or the line
};

// connect.lst: each line an entry.
std::vector<ListEntry> ReadConnectList();
// disconn.lst or message.lst: each line that is not empty, cut to 40
// characters; the value is the name of the text to run.
std::vector<ListEntry> ReadTextList(std::string_view fileName);

}  // namespace qx::channel
