#include "sync/folder_ownership.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/unique_fd.h"
#include "sync/metadata_paths.h"

namespace qm::sync {

std::filesystem::path created_folder_note(const std::filesystem::path& game_folder) {
    return metadata_folder(game_folder) / "created-folder";
}

void note_created_folder(const std::filesystem::path& game_folder) {
    const auto path = created_folder_note(game_folder);
    const UniqueFd note(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (note.valid()) ::fsync(note.get());
}

bool launcher_created_folder(const std::filesystem::path& game_folder) {
    // A note reached through a link named .qvx is not the launcher's.
    struct stat st;
    return ::lstat(metadata_folder(game_folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::lstat(created_folder_note(game_folder).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace qm::sync
