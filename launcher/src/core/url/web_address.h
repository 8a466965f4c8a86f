#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace qm {

// An absolute http or https address in its normalised written form (scheme and host in
// lower case, a path of at least "/"). Fails with "That address is not valid" or "Only web
// addresses can be opened".
Result<std::string> normalise_web_address(std::string_view text);

}  // namespace qm
