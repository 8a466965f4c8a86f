#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/os_error.h"

namespace qm::platform {

Result<void> fill_random(std::span<std::byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        // Without GRND_NONBLOCK this waits only until the pool is first initialised.
        ssize_t got = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return os_error("Cannot read the random source: ", errno);
        }
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace qm::platform
