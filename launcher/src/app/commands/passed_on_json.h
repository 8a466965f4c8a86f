// JSON that the launcher hands from a server to the page without looking inside it.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qm {

// One JSON value with nothing but white space around it, or none. The value keeps the keys
// of every object in byte order (a repeated key keeps its last value) and integers that fit
// 64 bits exact, so that written back compactly it is the server's answer re-encoded.
std::optional<nlohmann::json> read_passed_on_json(std::string_view text);

}  // namespace qm
