// The strict JSON reading shared by the manifest answer and the metadata files.
#pragma once

#include <string_view>

#include "lib/json/strict_json.h"
#include "platform/result.h"

namespace qm::sync {

// Arrays and objects nest at most this deep, the top-level value counting as the first, also
// inside values that a reader skips.
inline constexpr int kMaxNesting = 127;

Result<json::Value> parse_metadata_json(std::string_view text);

}  // namespace qm::sync
