#pragma once

#include <string>

#include "base/result.h"

namespace qm {

// Hands a web address to the desktop's default browser (xdg-open, the address as its one
// argument, no shell). Not waited for.
Result<void> open_address_in_browser(const std::string& address);

}  // namespace qm
