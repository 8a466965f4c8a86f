#include "platform/durable_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/os_error.h"
#include "platform/path_text.h"
#include "platform/unique_fd.h"

namespace qm {

namespace {

// The next bytes of the file are exactly these.
bool reads_next(int fd, std::string_view text) {
    char buffer[1 << 16];
    while (!text.empty()) {
        const auto got = read_some(fd, buffer, std::min(sizeof buffer, text.size()));
        if (!got || *got == 0 || std::memcmp(buffer, text.data(), *got) != 0) return false;
        text.remove_prefix(*got);
    }
    return true;
}

bool at_end(int fd) {
    char more;
    const auto got = read_some(fd, &more, 1);
    return got && *got == 0;
}

mode_t mode_of(std::filesystem::perms perms) { return static_cast<mode_t>(perms & std::filesystem::perms::mask); }

// A regular file of exactly these bytes, and these permissions when they are asked for.
bool holds_exactly(int fd, std::string_view text, const WriteOptions& options) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != text.size())
        return false;
    if (options.perms && (st.st_mode & 07777) != mode_of(*options.perms)) return false;
    return reads_next(fd, text) && at_end(fd);
}

UniqueFd open_in(const FolderWriteLock& lock, const std::string& name, int flags, mode_t mode = 0) {
    return UniqueFd{::openat(lock.fd(), name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode)};
}

UniqueFd create_in(const FolderWriteLock& lock, const std::string& name) {
    return open_in(lock, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// The file in place already holds the text: it is only flushed, with its folder, as a write
// would leave it, and what an interrupted write left goes.
Result<void> keep_in_place(const FolderWriteLock& lock, const UniqueFd& same, const std::string& tmp_name,
                           const std::string& target_name) {
    if (tmp_name != target_name) ::unlinkat(lock.fd(), tmp_name.c_str(), 0);
    if (::fsync(same.get()) != 0 || ::fsync(lock.fd()) != 0) return os_error(errno);
    return {};
}

// A power cut after the rename must not leave an empty file under the target's name, so the
// temporary file reaches the disk before it takes the name, and the folder after.
Result<void> put_in_place(const FolderWriteLock& lock, UniqueFd out, Result<void> written, const std::string& tmp_name,
                          const std::string& target_name, const WriteOptions& options = {}) {
    if (written.ok() && ::fsync(out.get()) != 0) written = os_error(errno);
    // The permissions come last, and reach the disk as well.
    if (written.ok() && options.perms &&
        (::fchmod(out.get(), mode_of(*options.perms)) != 0 || ::fsync(out.get()) != 0))
        written = os_error(errno);
    auto closed = out.close();
    if (written.ok() && !closed.ok()) written = std::move(closed);
    if (written.ok() && ::renameat(lock.fd(), tmp_name.c_str(), lock.fd(), target_name.c_str()) != 0)
        written = os_error(errno);
    if (!written.ok()) {
        if (options.on_failure == Leftover::Remove) ::unlinkat(lock.fd(), tmp_name.c_str(), 0);
        return written;
    }
    if (::fsync(lock.fd()) != 0) return os_error(errno);
    return {};
}

// One pass: each part is written to the temporary file and compared with the file in place,
// so that a file that already holds the text is kept, as write_text_locked keeps it.
Result<void> write_parts_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                                const TextParts& next) {
    const std::string tmp_name = tmp_path(target).filename().native();
    const std::string target_name = target.filename().native();
    const UniqueFd same = open_in(lock, target_name, O_RDONLY);
    struct stat st;
    bool unchanged = same.valid() && ::fstat(same.get(), &st) == 0 && S_ISREG(st.st_mode) && tmp_name != target_name;

    UniqueFd out = create_in(lock, tmp_name);
    if (!out.valid()) return os_error(errno);
    std::string part;
    Result<void> written;
    for (bool more = true; more && written.ok();) {
        part.clear();
        more = next(part);
        written = write_all(out.get(), part);
        unchanged = unchanged && reads_next(same.get(), part);
    }
    if (written.ok() && unchanged && at_end(same.get())) {
        out.reset();
        return keep_in_place(lock, same, tmp_name, target_name);
    }
    return put_in_place(lock, std::move(out), std::move(written), tmp_name, target_name);
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

}  // namespace

std::filesystem::path tmp_path(const std::filesystem::path& target) {
    std::filesystem::path out = target;
    const std::string name = target.filename().native();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) out.replace_filename(name + ".tmp");
    else out.replace_filename(name.substr(0, dot) + ".tmp");
    return out;
}

Result<void> create_folders(const std::filesystem::path& folder) {
    QM_TRY_VOID(refuse_nul(folder));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The file system library reports an errno.
    if (ec) return os_error(ec.value());
    return {};
}

Result<void> write_text_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               std::string_view text, const WriteOptions& options) {
    QM_TRY_VOID(refuse_nul(target));
    const std::string tmp_name = tmp_path(target).filename().native();
    const std::string target_name = target.filename().native();

    // A large game rewrites its unchanged metadata on every check otherwise.
    if (const UniqueFd same = open_in(lock, target_name, O_RDONLY);
        same.valid() && holds_exactly(same.get(), text, options))
        return keep_in_place(lock, same, tmp_name, target_name);

    UniqueFd out = create_in(lock, tmp_name);
    if (!out.valid()) return os_error(errno);
    Result<void> written;
    // A temporary file left by an earlier write keeps its mode through the truncation, so it is
    // made the owner's alone until it is whole and gets the asked permissions.
    if (options.perms && ::fchmod(out.get(), 0600) != 0) written = os_error(errno);
    if (written.ok()) written = write_all(out.get(), text);
    return put_in_place(lock, std::move(out), std::move(written), tmp_name, target_name, options);
}

Result<void> write_text_atomic(const std::filesystem::path& target, std::string_view text,
                               const WriteOptions& options) {
    const auto folder = folder_of(target);
    QM_TRY_VOID(create_folders(folder));
    QM_TRY(auto lock, FolderWriteLock::acquire(folder));
    return write_text_locked(lock, target, text, options);
}

Result<void> write_parts_atomic(const std::filesystem::path& target, const TextParts& next) {
    const auto folder = folder_of(target);
    QM_TRY_VOID(create_folders(folder));
    QM_TRY(auto lock, FolderWriteLock::acquire(folder));
    QM_TRY_VOID(refuse_nul(target));
    return write_parts_locked(lock, target, next);
}

}  // namespace qm
