#include "sync/game_removal.h"

#include <string>

#include "core/game_folder.h"
#include "core/relative_path.h"
#include "core/state_files.h"
#include "platform/file_names.h"
#include "platform/file_status.h"
#include "platform/link_safe_files.h"
#include "platform/path_text.h"
#include "platform/remove_tree.h"
#include "sync/folder_ownership.h"
#include "sync/manifest.h"
#include "sync/metadata_paths.h"

namespace qm::sync {

namespace {

// The files of the installed release, with the folders they leave empty; an unreadable
// manifest.json names none, and then nothing but the metadata folder goes.
void remove_listed_files(const std::filesystem::path& game) {
    auto text = read_text_file(manifest_file(game), kMetadataFileLimit);
    if (!text.ok() || !*text) return;
    auto manifest = parse_manifest(**text);
    if (!manifest.ok()) return;
    for (const auto& file : manifest->files)
        if (const auto relative = safe_relative_path(file.path)) remove_with_empty_parents(game, *relative);
}

}  // namespace

Result<void> remove_installed_game(const std::filesystem::path& game) {
    QM_TRY(const bool present, game_folder_to_remove(game));
    if (!present) return {};
    const auto itself = link_status(game);
    const bool linked = itself && itself->type == FileType::Link;
    // A link stood there before the first install, so what it leads to is the user's folder.
    if (!linked && launcher_created_folder(game)) return remove_game_folder(game);

    remove_listed_files(game);
    auto removed = remove_tree_no_follow(game, kMetadataFolderName);
    if (removed.ok() && linked) removed = remove_file(game);
    if (!removed.ok()) return make_error("Could not remove " + shown_disk_path(game) + ": " + removed.error().message);
    return {};
}

}  // namespace qm::sync
