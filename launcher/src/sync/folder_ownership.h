// A first install may use a folder that already held the user's own files. The engine notes
// in the metadata folder whether it made the game folder itself, so that clearing up after
// a cancel removes only what the launcher created.
#pragma once

#include <filesystem>

namespace qm::sync {

// game/.qvx/created-folder
std::filesystem::path created_folder_note(const std::filesystem::path& game_folder);

// Marks the game folder as made by the launcher; best effort (without the note a cancel
// keeps the folder, which loses nothing).
void note_created_folder(const std::filesystem::path& game_folder);

bool launcher_created_folder(const std::filesystem::path& game_folder);

}  // namespace qm::sync
