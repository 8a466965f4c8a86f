#include "sync/changed_folders.h"

#include <system_error>
#include <utility>

#include "platform/disk_flush.h"
#include "sync/release_path.h"

namespace qm::sync {

namespace {

// Gone, or no longer a folder (a file or a link stands there now): its parent holds the
// change, and is flushed too. A flush itself never fails with these; only the open does.
Result<void> unless_gone(Result<void> flushed) {
    if (flushed.ok()) return flushed;
    const std::error_code& code = flushed.error().code;
    if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory ||
        code == std::errc::too_many_symbolic_link_levels)
        return {};
    return flushed;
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
        if (auto flushed = unless_gone(flush_folder(release_file_path(game_, folder), LinkAtPath::Refuse));
            !flushed.ok())
            return flushed;
    for (const auto& file : files_)
        if (auto flushed = unless_gone(flush_file(release_file_path(game_, file))); !flushed.ok()) return flushed;
    if (auto flushed = unless_gone(flush_folder(game_, LinkAtPath::Follow)); !flushed.ok()) return flushed;
    return unless_gone(flush_folder(game_.parent_path(), LinkAtPath::Follow));
}

}  // namespace qm::sync
