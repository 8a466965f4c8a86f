// Where a game's files live on this computer, and the one way the launcher deletes them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "base/result.h"

namespace qm {

// Where a game lives: its record's installPath, else installDir joined with the id.
std::filesystem::path game_folder(AppState& state, const std::string& game_id);
// Why a game folder cannot be used at all, to follow "Could not remove {dir}: " or
// "Cannot create {dir}: "; none when it can.
std::optional<std::string> unusable_game_folder(const std::filesystem::path& folder);
// Whether the folder may be deleted: false when it is not there (nothing to delete); a
// failure, in the words of remove_game_folder, for a folder that is not the launcher's or a
// path that is not usable.
Result<bool> game_folder_to_remove(const std::filesystem::path& folder);
// Deletes a game folder only when it holds the launcher's .qvx marker; a folder that cannot
// be found counts as removed. Links are never followed.
Result<void> remove_game_folder(const std::filesystem::path& folder);

}  // namespace qm
