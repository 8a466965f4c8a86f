#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The page's session token as a request may carry it: none when it is missing, empty or only
// white space (in the Unicode sense); otherwise the token unchanged, not trimmed.
std::optional<std::string> usable_token(const std::optional<std::string>& token);

}  // namespace qm
