/*
 * Takes a blocking flock on the folder's own descriptor, so no separate lock file is needed.
 */
#include "platform/folder_write_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/path_text.h"

namespace qm {

Result<FolderWriteLock> FolderWriteLock::acquire(const std::filesystem::path& folder) {
    QM_TRY_VOID(refuse_nul(folder));
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return os_error(errno);
    // A signal can interrupt the wait; only then is the lock asked for again.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return os_error(errno);
    }
    return FolderWriteLock(std::move(fd));
}

}  // namespace qm
