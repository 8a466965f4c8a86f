// The commands that read the studio's catalogue for the page: the API server's game list,
// a game's releases, the size of an update, and the website's game-list script. Each sends
// one request and passes the answer on; none of them interprets it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_state.h"
#include "base/result.h"

namespace qm {

Result<nlohmann::json> fetch_games(AppState& state);
Result<nlohmann::json> fetch_releases(AppState& state, std::string_view game_id);
Result<nlohmann::json> update_size(AppState& state, std::string_view game_id, const std::optional<std::string>& token);
// The text of the website's games.js.
Result<std::string> fetch_site_catalog(AppState& state, std::string_view site_url);

}  // namespace qm
