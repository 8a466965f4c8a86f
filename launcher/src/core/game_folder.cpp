#include "core/game_folder.h"

#include <optional>
#include <system_error>

#include "core/metadata_folder.h"
#include "platform/file_status.h"
#include "platform/os_error.h"
#include "platform/path_text.h"
#include "platform/remove_tree.h"

namespace qm {

std::filesystem::path game_folder(AppState& state, const std::string& game_id) {
    auto installed = state.installed_games.with([&](const InstalledGames& registry) {
        auto it = registry.find(game_id);
        return it == registry.end() ? std::optional<std::string>{} : std::optional<std::string>{it->second.install_path};
    });
    if (installed) return std::filesystem::path(*installed);
    return std::filesystem::path(state.settings.copy().install_dir) / game_id;
}

std::optional<std::string> unusable_game_folder(const std::filesystem::path& folder) {
    if (has_nul(folder.native())) return "the path contains a NUL character";
    // A relative one would be taken from wherever the launcher happens to run.
    if (!folder.is_absolute()) return "the path is not a full folder path";
    return std::nullopt;
}

Result<bool> game_folder_to_remove(const std::filesystem::path& folder) {
    const std::string dir = shown_disk_path(folder);
    if (const auto unusable = unusable_game_folder(folder)) return make_error("Could not remove " + dir + ": " + *unusable);

    std::error_code looked;
    if (!file_status(folder, looked)) {
        // Only a folder that is not there counts as removed; any other failure must not let
        // an uninstall forget a game whose files are still on disk.
        if (looked == std::errc::no_such_file_or_directory) return false;
        return make_error("Could not remove " + dir + ": " + os_error(looked.value()).message);
    }
    const auto marker = file_status(folder / kMetadataFolderName);
    if (!marker || marker->type != FileType::Folder)
        return make_error(dir + " was not created by Quillmarsh Launcher, so it was left untouched");
    return true;
}

Result<void> remove_game_folder(const std::filesystem::path& folder) {
    QM_TRY(const bool present, game_folder_to_remove(folder));
    if (!present) return {};
    // The marker goes last: a delete cut short can then be tried again.
    auto removed = remove_tree_no_follow_last(folder, std::string(kMetadataFolderName));
    if (!removed.ok()) return make_error("Could not remove " + shown_disk_path(folder) + ": " + removed.error().message);
    return {};
}

}  // namespace qm
