/*
 * Opens what is to be flushed and hands the descriptor to the matching Linux call: fsync for a
 * file or a folder, fdatasync for data alone, syncfs for a whole file system. Failures come back
 * as the errno of the call that failed.
 */
#include "platform/disk_flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace qm {

namespace {

UniqueFd open_to_flush(const std::filesystem::path& path, int flags) {
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags));
}

}  // namespace

Result<void> flush_file(const UniqueFd& file) {
    if (::fsync(file.get()) != 0) return os_error(errno);
    return {};
}

Result<void> flush_file(const std::filesystem::path& file) {
    const UniqueFd at = open_to_flush(file, O_NOFOLLOW);
    if (!at.valid()) return os_error(errno);
    return flush_file(at);
}

Result<void> flush_file_data(const std::filesystem::path& file) {
    const UniqueFd at = open_to_flush(file, O_NOFOLLOW);
    // The second test runs only on an open file, so errno belongs to whichever call failed.
    if (!at.valid() || ::fdatasync(at.get()) != 0) return os_error(errno);
    return {};
}

Result<void> flush_folder(const std::filesystem::path& folder, LinkAtPath link) {
    const UniqueFd at = open_to_flush(folder, O_DIRECTORY | (link == LinkAtPath::Refuse ? O_NOFOLLOW : 0));
    if (!at.valid()) return os_error(errno);
    return flush_file(at);
}

Result<void> flush_file_system(const std::filesystem::path& folder) {
    // The folder is opened only now; to hear of earlier failed writes, a caller keeps its own
    // FolderOnDisk from before the writing.
    return FolderOnDisk(folder).flush_file_system();
}

// The flag starts the writing of dirty pages and does not cover the file's metadata, so this
// replaces none of the flushes. A length of 0 means up to the end of the file.
void start_writing_back(const UniqueFd& file, std::uint64_t offset, std::uint64_t length) {
    ::sync_file_range(file.get(), static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

FolderOnDisk::FolderOnDisk(const std::filesystem::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!fd_.valid()) opened_ = os_error(errno);
}

Result<void> FolderOnDisk::flush_file_system() const {
    // Returns the reason the opening failed, where syncfs would only complain of a bad descriptor.
    if (!opened_.ok()) return opened_;
    if (::syncfs(fd_.get()) != 0) return os_error(errno);
    return {};
}

}  // namespace qm
