#include "sync/game_removal.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_folder.h"
#include "core/relative_path.h"
#include "core/state_files.h"
#include "platform/file_names.h"
#include "platform/file_status.h"
#include "platform/folder_listing.h"
#include "platform/link_safe_files.h"
#include "platform/path_text.h"
#include "platform/remove_tree.h"
#include "sync/folder_ownership.h"
#include "sync/manifest.h"
#include "sync/metadata_paths.h"
#include "sync/verified_cache.h"

namespace qm::sync {

namespace {

// The metadata file's text; none when it is missing or cannot be read.
std::optional<std::string> metadata_text(const std::filesystem::path& file) {
    auto text = read_text_file(file, kMetadataFileLimit);
    if (!text.ok() || !*text) return std::nullopt;
    return std::move(**text);
}

// The release's files as the metadata still names them: manifest.json, else the files that
// verified.json vouches for, all of which a sync placed or found listed. None when neither
// can be read: then nothing tells the release's files from the user's.
std::optional<std::vector<std::string>> release_files(const std::filesystem::path& game) {
    std::vector<std::string> paths;
    if (const auto text = metadata_text(manifest_file(game))) {
        if (auto manifest = parse_manifest(*text); manifest.ok()) {
            for (const auto& file : manifest->files) paths.emplace_back(file.path);
            return paths;
        }
    }
    if (const auto text = metadata_text(verified_file(game))) {
        if (auto cache = parse_verified_cache(*text); cache.ok()) {
            for (const auto& entry : *cache) paths.push_back(entry.first);
            return paths;
        }
    }
    return std::nullopt;
}

// Whether anything but the metadata folder is there, which is what a release's files would be;
// a folder that cannot be listed may hold them.
bool holds_more_than_metadata(const std::filesystem::path& game) {
    bool more = false;
    const bool listed = list_folder(game, [&](std::string_view name) { more = more || name != kMetadataFolderName; });
    return more || !listed;
}

}  // namespace

Result<void> remove_installed_game(const std::filesystem::path& game) {
    QM_TRY(const bool present, game_folder_to_remove(game));
    if (!present) return {};
    const auto itself = link_status(game);
    const bool linked = itself && itself->type == FileType::Link;
    // A link stood there before the first install, so what it leads to is the user's folder.
    if (!linked && launcher_created_folder(game)) return remove_game_folder(game);

    const auto listed = release_files(game);
    // Keeping the record and .qvx lets a repair write the list again, and an uninstall follow.
    if (!listed && holds_more_than_metadata(game))
        return make_error("Could not remove " + shown_disk_path(game) +
                          ": the list of the game's files is missing or damaged. Use Repair to restore it, then "
                          "uninstall again.");
    for (const auto& path : listed.value_or(std::vector<std::string>{}))
        if (const auto relative = safe_relative_path(path)) remove_with_empty_parents(game, *relative);
    auto removed = remove_tree_no_follow(game, kMetadataFolderName);
    if (removed.ok() && linked) removed = remove_file(game);
    if (!removed.ok()) return make_error("Could not remove " + shown_disk_path(game) + ": " + removed.error().message);
    return {};
}

}  // namespace qm::sync
