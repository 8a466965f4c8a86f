/*
 * Reads typed values out of a command's JSON arguments and words every failure through
 * argument_error, so that each names the key and the command. The text and boolean readers test
 * the JSON type themselves, while settings is turned back into text and given to the settings
 * parser.
 */
#include "app/commands/args.h"

#include "core/json/strict_json.h"

namespace qm::args {

namespace {

// The argument's text, so that the strict readers read it as they read the files.
std::string strict_text(const nlohmann::json& value) {
    // Invalid UTF-8 is replaced during the dump; the default handler would throw instead.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// For command c and key id the full message reads: invalid args `id` for command `c`: command c
// missing required key id.
Error missing(std::string_view command, std::string_view key) {
    return argument_error(command, key,
                          "command " + std::string(command) + " missing required key " + std::string(key));
}

Error type_mismatch(std::string_view command, std::string_view key, const nlohmann::json& value,
               std::string_view expected) {
    // The value is read again by the strict parser so it can be described. If that parser refuses
    // it, its own complaint replaces the type message.
    auto strict = json::parse_strict(strict_text(value));
    if (!strict.ok()) return argument_error(command, key, strict.error().message);
    return argument_error(command, key,
                          "invalid type: " + json::describe(strict.value()) + ", expected " + std::string(expected));
}

// The pointer leads into args and is valid only as long as args is. A key present with null gives
// a pointer to that null, so callers can tell it from a missing key.
const nlohmann::json* find(const nlohmann::json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

}  // namespace

Error argument_error(std::string_view command, std::string_view key, std::string_view reason) {
    return make_error("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                      "`: " + std::string(reason));
}

Result<std::string> required_text(std::string_view command, const nlohmann::json& args, std::string_view key) {
    const auto* value = find(args, key);
    if (!value) return missing(command, key);
    // Null counts as a wrong type here, not as a missing key.
    if (!value->is_string()) return type_mismatch(command, key, *value, "a string");
    return value->get<std::string>();
}

Result<std::optional<std::string>> optional_text(std::string_view command, const nlohmann::json& args,
                                                 std::string_view key) {
    const auto* value = find(args, key);
    if (!value || value->is_null()) return std::optional<std::string>{};
    if (!value->is_string()) return type_mismatch(command, key, *value, "a string");
    return std::optional<std::string>{value->get<std::string>()};
}

Result<std::optional<bool>> optional_bool(std::string_view command, const nlohmann::json& args,
                                          std::string_view key) {
    const auto* value = find(args, key);
    if (!value || value->is_null()) return std::optional<bool>{};
    if (!value->is_boolean()) return type_mismatch(command, key, *value, "a boolean");
    return std::optional<bool>{value->get<bool>()};
}

Result<Settings> settings(std::string_view command, const nlohmann::json& args) {
    constexpr std::string_view key = "settings";
    const auto* value = find(args, key);
    if (!value) return missing(command, key);
    // A null value is not treated as absent; it goes to the parser like any other.
    auto settings = parse_settings(strict_text(*value));
    if (!settings.ok()) return argument_error(command, key, settings.error().message);
    return settings;
}

}  // namespace qm::args
