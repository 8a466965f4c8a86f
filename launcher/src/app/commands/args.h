// Taking a command's arguments out of the page's argument object.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/settings.h"
#include "base/result.h"

namespace qm::args {

// "invalid args `{key}` for command `{command}`: {reason}"
Error argument_error(std::string_view command, std::string_view key, std::string_view reason);

Result<std::string> required_text(std::string_view command, const nlohmann::json& args, std::string_view key);
// A missing key and null both mean absent; an empty text is a text.
Result<std::optional<std::string>> optional_text(std::string_view command, const nlohmann::json& args,
                                                 std::string_view key);
Result<std::optional<bool>> optional_bool(std::string_view command, const nlohmann::json& args,
                                          std::string_view key);
// The `settings` argument, read by the record rules of settings.json.
Result<Settings> settings(std::string_view command, const nlohmann::json& args);

}  // namespace qm::args
