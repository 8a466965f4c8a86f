// Strict Base64 (RFC 4648 §4, with padding): a text that does not decode whole is refused.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace qm::shell {

Result<std::string> decode_base64(std::string_view text);

}  // namespace qm::shell
