#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/path_text.h"

namespace qm::platform {

Result<std::optional<InstanceLock>> InstanceLock::try_acquire(const std::filesystem::path& file) {
    QM_TRY_VOID(refuse_nul(file));
    // Not inherited by the programs the launcher starts: a game must not keep the lock.
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) return os_error(errno);
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return std::optional<InstanceLock>();
        if (errno != EINTR) return os_error(errno);
    }
    return std::optional<InstanceLock>(InstanceLock(std::move(fd)));
}

}  // namespace qm::platform
