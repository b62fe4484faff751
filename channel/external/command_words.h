// A command line as DOS hands it to a program: words between blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::channel {

// The words of `line`: runs of blanks (and tabs) separate them, so doubled
// blanks give no empty words; nothing else is special (no quotes, no
// redirection, no variables: what a caller typed stays plain words).
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace qx::channel
