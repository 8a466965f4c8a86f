#include "platform/folder_write_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/path_text.h"

namespace qm {

Result<FolderWriteLock> FolderWriteLock::acquire(const std::filesystem::path& folder) {
    QM_TRY_VOID(refuse_nul(folder));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return make_error(std::strerror(errno));
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        return make_error(std::strerror(err));
    }
    return FolderWriteLock(fd);
}

FolderWriteLock::FolderWriteLock(FolderWriteLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderWriteLock::~FolderWriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

}  // namespace qm
