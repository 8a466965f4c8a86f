// Uninstalling a game's files. A game folder the launcher made goes whole; one that held the
// user's own files before the first install, or one reached through a link, loses only what
// the launcher put there.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace qm::sync {

// Removes the game at `game`, in the words of remove_game_folder. Where the launcher did not
// make the folder: the files of the installed release as manifest.json lists them (or, when
// it cannot be read, verified.json), the folders that leaves empty and the metadata folder go;
// everything else and the folder stay. When neither file can be read, nothing goes. A link at
// `game` goes after what it leads to was cleared so.
Result<void> remove_installed_game(const std::filesystem::path& game);

}  // namespace qm::sync
