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

#include "platform/path_text.h"

namespace qm {

namespace {

Error os_error(int err) { return make_error(std::strerror(err)); }

Result<void> write_all(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno);
        }
        done += static_cast<size_t>(n);
    }
    return {};
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The next bytes of the file are exactly these.
bool reads_next(int fd, std::string_view text) {
    char buffer[1 << 16];
    while (!text.empty()) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || std::memcmp(buffer, text.data(), static_cast<std::size_t>(got)) != 0) return false;
        text.remove_prefix(static_cast<std::size_t>(got));
    }
    return true;
}

bool at_end(int fd) {
    char more;
    return ::read(fd, &more, 1) == 0;
}

// A regular file of exactly these bytes.
bool holds_exactly(int fd, std::string_view text) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != text.size())
        return false;
    return reads_next(fd, text) && at_end(fd);
}

// One pass: each part is written to the temporary file and compared with the file in place,
// so that a file that already holds the text is kept, as write_text_locked keeps it.
Result<void> write_parts_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                                const TextParts& next) {
    const std::string tmp_name = tmp_path(target).filename().native();
    const std::string target_name = target.filename().native();
    Fd same{::openat(lock.fd(), target_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    struct stat st;
    bool unchanged = same.fd >= 0 && ::fstat(same.fd, &st) == 0 && S_ISREG(st.st_mode) && tmp_name != target_name;

    Fd out{::openat(lock.fd(), tmp_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644)};
    if (out.fd < 0) return os_error(errno);
    std::string part;
    Result<void> written;
    for (bool more = true; more && written.ok();) {
        part.clear();
        more = next(part);
        written = write_all(out.fd, part);
        unchanged = unchanged && reads_next(same.fd, part);
    }
    if (written.ok() && unchanged && at_end(same.fd)) {
        ::close(std::exchange(out.fd, -1));
        ::unlinkat(lock.fd(), tmp_name.c_str(), 0);
        if (::fsync(same.fd) != 0 || ::fsync(lock.fd()) != 0) return os_error(errno);
        return {};
    }
    // A power cut after the rename must not leave an empty file under the target's name.
    if (written.ok() && ::fsync(out.fd) != 0) written = os_error(errno);
    if (::close(std::exchange(out.fd, -1)) != 0 && written.ok()) written = os_error(errno);
    if (!written.ok()) return written;
    if (::renameat(lock.fd(), tmp_name.c_str(), lock.fd(), target_name.c_str()) != 0) return os_error(errno);
    if (::fsync(lock.fd()) != 0) return os_error(errno);
    return {};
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
    if (ec) return make_error(ec.message());
    return {};
}

Result<void> write_text_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               std::string_view text) {
    QM_TRY_VOID(refuse_nul(target));
    const std::string tmp_name = tmp_path(target).filename().native();
    const std::string target_name = target.filename().native();

    // A file that already holds these bytes is only flushed, with its folder, as a write
    // would leave it; a large game rewrites its unchanged metadata on every check otherwise.
    if (Fd same{::openat(lock.fd(), target_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
        same.fd >= 0 && holds_exactly(same.fd, text)) {
        // What an interrupted write left goes, as a write would take it.
        if (tmp_name != target_name) ::unlinkat(lock.fd(), tmp_name.c_str(), 0);
        if (::fsync(same.fd) != 0 || ::fsync(lock.fd()) != 0) return os_error(errno);
        return {};
    }

    int fd = ::openat(lock.fd(), tmp_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return os_error(errno);
    auto written = write_all(fd, text);
    // A power cut after the rename must not leave an empty file under the target's name.
    if (written.ok() && ::fsync(fd) != 0) written = os_error(errno);
    if (::close(fd) != 0 && written.ok()) written = os_error(errno);
    if (!written.ok()) return written;

    if (::renameat(lock.fd(), tmp_name.c_str(), lock.fd(), target_name.c_str()) != 0) return os_error(errno);
    if (::fsync(lock.fd()) != 0) return os_error(errno);
    return {};
}

Result<void> write_text_atomic(const std::filesystem::path& target, std::string_view text) {
    const auto folder = folder_of(target);
    QM_TRY_VOID(create_folders(folder));
    QM_TRY(auto lock, FolderWriteLock::acquire(folder));
    return write_text_locked(lock, target, text);
}

Result<void> write_parts_atomic(const std::filesystem::path& target, const TextParts& next) {
    const auto folder = folder_of(target);
    QM_TRY_VOID(create_folders(folder));
    QM_TRY(auto lock, FolderWriteLock::acquire(folder));
    QM_TRY_VOID(refuse_nul(target));
    return write_parts_locked(lock, target, next);
}

}  // namespace qm
