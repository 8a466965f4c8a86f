/*
 * Turns a blank session token into none and passes any other through as it came.
 */
#include "core/session_token.h"

#include "base/unicode_space.h"

namespace qm {

std::optional<std::string> usable_token(const std::optional<std::string>& token) {
    if (!token || trim_unicode_space(*token).empty()) return std::nullopt;
    return token;
}

}  // namespace qm
