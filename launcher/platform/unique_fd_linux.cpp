#include "platform/unique_fd.h"

#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace qm {

void UniqueFd::reset(int fd) {
    // Not retried after EINTR: Linux has released the descriptor by then, and another
    // thread may already hold its number.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

Result<void> UniqueFd::close() {
    if (fd_ < 0) return {};
    if (::close(release()) != 0) return os_error(errno);
    return {};
}

Result<std::size_t> read_some(int fd, void* buffer, std::size_t size) {
    while (true) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return os_error(errno);
    }
}

Result<void> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return os_error(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

}  // namespace qm
