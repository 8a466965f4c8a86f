// The quick commands on the games as they are on this computer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lib/app_state.h"
#include "platform/result.h"

namespace qm {

std::vector<InstalledGame> get_installed(AppState& state);
Result<void> uninstall_game(AppState& state, const std::string& game_id);
Result<void> open_url(const std::string& url);

// Where a game lives: its record's installPath, else installDir joined with the id.
std::filesystem::path game_folder(AppState& state, const std::string& game_id);
// Deletes a game folder only when it holds the launcher's .qvx marker; a folder that cannot
// be found counts as removed. Links are never followed.
Result<void> remove_game_folder(const std::filesystem::path& folder);

}  // namespace qm
