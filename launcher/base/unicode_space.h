#pragma once

#include <string_view>

namespace qm {

// The text without characters of the Unicode White_Space property at either end (UTF-8).
std::string_view trim_unicode_space(std::string_view text);

}  // namespace qm
