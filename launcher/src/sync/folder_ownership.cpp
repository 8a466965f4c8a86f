/*
 * Keeps a note in the metadata folder whose mere presence says that the launcher made the game
 * folder. Writing it reports no failure. Reading it answers false when the folder or the note is
 * missing or of another type, so a doubtful folder counts as the user's.
 */
#include "sync/folder_ownership.h"

#include "platform/disk_flush.h"
#include "platform/file_status.h"
#include "platform/open_file.h"
#include "sync/metadata_paths.h"

namespace qm::sync {

std::filesystem::path created_folder_note(const std::filesystem::path& game_folder) {
    return metadata_folder(game_folder) / "created-folder";
}

void note_created_folder(const std::filesystem::path& game_folder) {
    if (const auto note = open_for_writing(created_folder_note(game_folder), Written::FromStart); note.ok())
        (void)flush_file(*note);
}

bool launcher_created_folder(const std::filesystem::path& game_folder) {
    // A note reached through a link named .qvx is not the launcher's.
    const auto folder = link_status(metadata_folder(game_folder));
    if (!folder || folder->type != FileType::Folder) return false;
    const auto note = link_status(created_folder_note(game_folder));
    // The content is not read: an empty file is enough.
    return note && note->type == FileType::Regular;
}

}  // namespace qm::sync
