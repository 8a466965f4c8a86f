#include "sync/changed_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/link_safe_files.h"
#include "platform/os_error.h"
#include "platform/unique_fd.h"
#include "sync/release_path.h"

namespace qm::sync {

namespace {

Result<void> flush_one(const std::filesystem::path& path, int flags) {
    const UniqueFd at(::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags));
    if (!at.valid()) {
        // Gone, or no longer a folder (a file or a link stands there now): its parent holds the
        // change, and is flushed too.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return {};
        return os_error(errno);
    }
    if (::fsync(at.get()) != 0) return os_error(errno);
    return {};
}

}  // namespace

void ChangedFolders::add(std::unordered_set<std::string>& set, std::string relative) {
    if (many_) return;
    set.insert(std::move(relative));
    if (folders_.size() + files_.size() <= kFlushedAlone) return;
    many_ = true;
    folders_ = {};
    files_ = {};
}

void ChangedFolders::add_file_folders(std::string_view relative) {
    // From the file's own folder upwards; a folder already noted has its parents noted too.
    for (std::size_t end = relative.rfind('/'); end != std::string_view::npos && end > 0 && !many_;
         end = relative.rfind('/', end - 1)) {
        std::string folder(relative.substr(0, end));
        if (folders_.contains(folder)) return;
        add(folders_, std::move(folder));
    }
}

void ChangedFolders::add_file(std::string_view relative) { add(files_, std::string(relative)); }

Result<void> ChangedFolders::flush() const {
    if (many_) return flush_file_system(game_);
    // Inside the game folder nothing is reached through a link; the game folder itself may be.
    for (const auto& folder : folders_)
        if (auto flushed = flush_one(release_file_path(game_, folder), O_DIRECTORY | O_NOFOLLOW); !flushed.ok())
            return flushed;
    for (const auto& file : files_)
        if (auto flushed = flush_one(release_file_path(game_, file), O_NOFOLLOW); !flushed.ok()) return flushed;
    if (auto flushed = flush_one(game_, O_DIRECTORY); !flushed.ok()) return flushed;
    return flush_one(game_.parent_path(), O_DIRECTORY);
}

}  // namespace qm::sync
