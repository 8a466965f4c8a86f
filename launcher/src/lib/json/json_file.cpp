/*
 * Writes JSON files so that a reader finds either the old contents or the new. write_json_locked
 * fills a temporary file beside the target, flushes it and renames it over the target; the
 * FolderWriteLock it asks for keeps other lock holders out meanwhile. write_json_atomic creates
 * the folder and takes the lock itself.
 */
#include "lib/json/json_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/path_text.h"

namespace qm::json {

namespace {

Error os_error(int err) { return make_error(std::strerror(err)); }

Result<void> write_all(int fd, const std::string& text) {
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

}  // namespace

std::string pretty(const nlohmann::ordered_json& value) {
    // The replace handler swaps invalid UTF-8 for U+FFFD, where the default would throw.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Only the last extension is replaced: settings.json gives settings.tmp, while a name without a
// dot, or one like .hidden, gains .tmp at its end.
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

Result<FolderWriteLock> FolderWriteLock::acquire(const std::filesystem::path& folder) {
    QM_TRY_VOID(refuse_nul(folder));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return os_error(errno);
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        return os_error(err);
    }
    return FolderWriteLock(fd);
}

// The -1 stops the moved-from object from closing the descriptor, which would drop the lock.
FolderWriteLock::FolderWriteLock(FolderWriteLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderWriteLock::~FolderWriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

Result<void> write_json_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               const nlohmann::ordered_json& value) {
    QM_TRY_VOID(refuse_nul(target));
    const std::string text = pretty(value);
    // Only the file names are used, resolved against the locked folder, so target must lie
    // directly in it.
    const std::string tmp_name = tmp_path(target).filename().native();
    const std::string target_name = target.filename().native();

    int fd = ::openat(lock.fd(), tmp_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return os_error(errno);
    auto written = write_all(fd, text);
    // A power cut after the rename must not leave an empty file under the target's name.
    if (written.ok() && ::fsync(fd) != 0) written = os_error(errno);
    if (::close(fd) != 0 && written.ok()) written = os_error(errno);
    if (!written.ok()) return written;

    if (::renameat(lock.fd(), tmp_name.c_str(), lock.fd(), target_name.c_str()) != 0) return os_error(errno);
    // The rename is sure to last through a power cut only once the folder is flushed too. An error
    // here comes after the new contents are already in place.
    if (::fsync(lock.fd()) != 0) return os_error(errno);
    return {};
}

Result<void> write_json_atomic(const std::filesystem::path& target, const nlohmann::ordered_json& value) {
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    QM_TRY_VOID(create_folders(folder));
    // flock treats a second open of the folder as another holder, so a caller that already has
    // this lock would wait for itself; it must call write_json_locked instead.
    QM_TRY(auto lock, FolderWriteLock::acquire(folder));
    return write_json_locked(lock, target, value);
}

}  // namespace qm::json

