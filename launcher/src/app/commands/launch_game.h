// Starting an installed game with a launch ticket from the API server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "platform/machine_guid.h"
#include "base/result.h"

namespace qm {

struct LaunchSources {
    // Where this computer's id is read from.
    std::vector<std::filesystem::path> machine_id_files = platform::default_machine_id_files();
};

// Succeeds once the game's process runs; the game is not waited for.
Result<void> launch_game(AppState& state, std::string_view game_id, const std::optional<std::string>& token,
                         const LaunchSources& sources = {});

}  // namespace qm
