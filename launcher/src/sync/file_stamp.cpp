/*
 * Turns what the system reports about a path into the kind and stamp that the verified cache
 * compares. Both ways of asking end in facts_of, which answers Missing when there is no status.
 * FolderFacts saves work only while paths come grouped by folder, since it holds one handle and
 * drops it when the folder changes.
 */
#include "sync/file_stamp.h"

#include <climits>
#include <string_view>

#include "platform/path_text.h"

namespace qm::sync {

FileStamp stamp_of(const FileStatus& status) { return {status.size, status.modified}; }

namespace {

FileFacts facts_of(const std::optional<FileStatus>& status) {
    if (!status) return {};
    const FileKind kind = status->type == FileType::Regular  ? FileKind::Regular
                          : status->type == FileType::Folder ? FileKind::Folder
                                                             : FileKind::Other;
    return {kind, stamp_of(*status)};
}

}  // namespace

FileFacts file_facts(const std::filesystem::path& path) {
    if (has_nul(path.native())) return {};
    return facts_of(file_status(path));
}

FileFacts FolderFacts::of(const std::string& text) {
    const auto slash = text.rfind('/');
    // Whole-path limits (a path too long for the system) must fail as they do for stat.
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size() || text.size() >= PATH_MAX ||
        has_nul(text))
        return file_facts(text);
    const std::string_view folder(text.data(), slash);
    // opened_ also remembers a failed open, so a folder that cannot be opened is not tried again
    // for each file.
    if (!opened_ || folder != folder_) {
        fd_.reset();
        folder_.assign(folder);
        fd_ = open_folder_for_lookup(folder_);
        opened_ = true;
    }
    if (!fd_.valid()) return file_facts(text);
    // For "/g/data/a.pak" slash is 7: the handle is on "/g/data" and "a.pak" is looked up in it.
    return facts_of(file_status_in(fd_, text.c_str() + slash + 1));
}

}  // namespace qm::sync
