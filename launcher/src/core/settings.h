#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace qm {

// The user's settings, kept in settings.json.
struct Settings {
    std::string server_url;
    std::string install_dir;
    bool auto_update = true;

    bool operator==(const Settings&) const = default;
};

// The whole text of settings.json, or of a settings argument: one record and nothing but
// white space around it. Members left out keep their defaults.
Result<Settings> parse_settings(std::string_view text);
// Keys in record order: serverUrl, installDir, autoUpdate.
nlohmann::ordered_json to_json(const Settings& settings);

}  // namespace qm
