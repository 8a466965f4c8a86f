/*
 * Asks the system for a file's stat record and reduces it to a FileStatus. The looks by path share
 * look(), which is given stat or lstat and so decides whether a link is followed; open files and
 * names within an open folder have their own calls. All of these end in status_of(), while
 * same_file() compares the raw records.
 */
#include "platform/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/os_error.h"

namespace qm {

namespace {

std::uint64_t nanoseconds_since_1970(const struct timespec& time) {
    // A negative time would wrap to a huge number when cast to unsigned.
    if (time.tv_sec < 0) return 0;
    // The cast comes before the multiplication, so that it is done in 64 bits: 1 s and 500,000,000
    // ns give 1,500,000,000.
    return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(time.tv_nsec);
}

// FileType::Link can come only from a look by lstat, since the other calls describe what a link
// leads to. The size of a link is the length of the path it holds.
FileStatus status_of(const struct stat& st) {
    const FileType type = S_ISREG(st.st_mode)   ? FileType::Regular
                          : S_ISDIR(st.st_mode) ? FileType::Folder
                          : S_ISLNK(st.st_mode) ? FileType::Link
                                                : FileType::Other;
    return {type, static_cast<std::uint64_t>(st.st_size), nanoseconds_since_1970(st.st_mtim)};
}

// One look by path: stat follows a link at the path, lstat does not.
using Look = int (*)(const char*, struct stat*);

// `error` is null for callers that do not ask for the reason. Success clears it, so that no error
// from an earlier look remains in a reused variable.
std::optional<FileStatus> look(Look call, const std::filesystem::path& path, std::error_code* error) {
    struct stat st;
    if (call(path.c_str(), &st) != 0) {
        if (error) *error = std::error_code(errno, std::system_category());
        return std::nullopt;
    }
    if (error) error->clear();
    return status_of(st);
}

}  // namespace

std::optional<FileStatus> file_status(const std::filesystem::path& path) { return look(::stat, path, nullptr); }

std::optional<FileStatus> file_status(const std::filesystem::path& path, std::error_code& error) {
    return look(::stat, path, &error);
}

std::optional<FileStatus> link_status(const std::filesystem::path& path) { return look(::lstat, path, nullptr); }

std::optional<FileStatus> link_status(const std::filesystem::path& path, std::error_code& error) {
    return look(::lstat, path, &error);
}

Result<FileStatus> file_status(const UniqueFd& file) {
    struct stat st;
    if (::fstat(file.get(), &st) != 0) return os_error(errno);
    return status_of(st);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat was, is;
    // Inode numbers are unique only within one device, so both must agree. If either path cannot
    // be looked at, the answer is false, even when a and b are the same text.
    return ::lstat(a.c_str(), &was) == 0 && ::lstat(b.c_str(), &is) == 0 && was.st_dev == is.st_dev &&
           was.st_ino == is.st_ino;
}

UniqueFd open_folder_for_lookup(const std::string& folder) {
    // An O_PATH descriptor cannot be read or listed, but it serves as the starting point for
    // fstatat in file_status_in().
    return UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::optional<FileStatus> file_status_in(const UniqueFd& folder, const char* name) {
    struct stat st;
    // Flags of 0 follow a link, as file_status() does by path. The name is looked up from the open
    // folder, so the folder's own path is not walked again.
    if (::fstatat(folder.get(), name, &st, 0) != 0) return std::nullopt;
    return status_of(st);
}

}  // namespace qm
