// The user files of the users directory as the user list shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::channel {

// "DL1ABC │ Hans                 │ Berlin": the call padded to 6, the
// name and the place from the user's file, each padded to 20.
std::string UserEntry(std::string_view call);

// One entry per user file, sorted by call. The files of the empty call
// and of the template are not users; a file whose name is no call either.
std::vector<std::string> UserEntries();

// The call an entry begins with.
std::string EntryCall(std::string_view entry);

}  // namespace qx::channel
