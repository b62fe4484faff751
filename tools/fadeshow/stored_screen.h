// The text screen the show presents.
#pragma once

#include "tools/fadeshow/show_steps.h"

namespace qx::fadeshow {

const Screen& StoredScreen();

}  // namespace qx::fadeshow
