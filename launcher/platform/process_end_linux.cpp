/*
 * Waits by polling a process descriptor against a deadline, so the process need not be a child of
 * this one.
 */
#include "platform/process_end.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/os_error.h"
#include "platform/unique_fd.h"

namespace qm::platform {

int current_process_id() { return static_cast<int>(::getpid()); }

Result<bool> wait_for_process_end(int pid, std::chrono::milliseconds limit) {
    if (pid <= 0) return make_error("no such process");
    // A process descriptor becomes readable when the process ends, whoever its parent is.
    UniqueFd process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!process.valid()) {
        if (errno == ESRCH) return true;
        return os_error(errno);
    }
    // Fixed once, before the loop, so that polls cut short by signals do not stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watch{.fd = process.get(), .events = POLLIN, .revents = 0};
        // poll takes a negative timeout as no timeout at all, so a deadline already passed becomes
        // 0, a last look without waiting; the upper bound keeps the cast to int in range.
        const auto wait_ms = std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX);
        const int ready = ::poll(&watch, 1, static_cast<int>(wait_ms));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return os_error(errno);
    }
}

}  // namespace qm::platform
