// settings.json and installed.json in the application-data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "base/result.h"

namespace qm {

enum class FileLoad { Missing, Read, Unreadable };

struct LoadedSettings {
    Settings settings;  // defaults unless the whole file was a valid record
    FileLoad load = FileLoad::Missing;
};
struct LoadedInstalled {
    InstalledGames games;  // empty unless the whole file was valid
    FileLoad load = FileLoad::Missing;
};

LoadedSettings load_settings_file(const std::filesystem::path& data_dir);
LoadedInstalled load_installed_file(const std::filesystem::path& data_dir);

// Writes the registry as it is at the moment of writing, under the folder's write lock, so
// the file always ends with the newest copy. The error is the failing step's own text.
Result<void> save_installed(AppState& state);

// settings.json and installed.json hold a few records per game: a larger one is not the
// launcher's, and is treated as unreadable rather than read into memory.
inline constexpr std::size_t kStateFileLimit = 16 * 1024 * 1024;

// The whole file, or nothing when it does not exist. A file longer than `limit` bytes (its
// stated length is not trusted: a sparse file may claim terabytes) is an error, and no more
// than `limit` bytes are ever held for it.
Result<std::optional<std::string>> read_text_file(const std::filesystem::path& path, std::size_t limit);

}  // namespace qm
