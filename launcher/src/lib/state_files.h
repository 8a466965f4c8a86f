// settings.json and installed.json in the application-data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "lib/app_state.h"
#include "platform/result.h"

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

// The whole file, or nothing when it does not exist.
Result<std::optional<std::string>> read_text_file(const std::filesystem::path& path);

}  // namespace qm
