#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace qm {

// One installed game, as installed.json keeps it.
struct InstalledGame {
    std::string game_id;
    std::string title;
    std::string version;
    std::string executable;    // relative, slash-separated, inside the game folder
    std::string install_path;  // absolute game folder
    std::uint64_t size_bytes = 0;
    std::uint64_t installed_at = 0;  // Unix seconds

    bool operator==(const InstalledGame&) const = default;
};

// Game id to record; installed.json is one object of these.
using InstalledGames = std::map<std::string, InstalledGame>;

// The whole text of installed.json. A member name that repeats replaces the earlier member.
Result<InstalledGames> parse_installed_games(std::string_view text);

nlohmann::ordered_json to_json(const InstalledGame& game);
nlohmann::ordered_json to_json(const InstalledGames& games);

}  // namespace qm
