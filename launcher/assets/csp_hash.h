// Content-security-policy hash sources for scripts.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace qm::assets {

// "'sha256-" + standard Base64 (padded) of the SHA-256 of the bytes + "'".
Result<std::string> csp_sha256(std::string_view bytes);

}  // namespace qm::assets
