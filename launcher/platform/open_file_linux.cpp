/*
 * Wraps open so that callers get an owned descriptor or the errno as an error; both kinds close on
 * exec.
 */
#include "platform/open_file.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/os_error.h"

namespace qm {

Result<UniqueFd> open_for_reading(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return os_error(errno);
    return fd;
}

Result<UniqueFd> open_for_writing(const std::filesystem::path& file, Written written) {
    // FromStart adds no flag: writing 3 bytes into a 10-byte file leaves the last 7.
    const int mode = written == Written::FromEmpty ? O_TRUNC : written == Written::AfterThem ? O_APPEND : 0;
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | mode, 0644));
    if (!fd.valid()) return os_error(errno);
    return fd;
}

}  // namespace qm
