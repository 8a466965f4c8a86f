/*
 * Finds the running program by reading the link /proc/self/exe once and handing out a reference to
 * that one stored result.
 */
#include "platform/executable_path.h"

#include <string>
#include <system_error>

#include "platform/os_error.h"

namespace qm::platform {

namespace {

Result<std::filesystem::path> resolve_self() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return os_error("Cannot find the running executable: ", error.value());
    return path;
}

}  // namespace

const Result<std::filesystem::path>& executable_path() {
    // Initialised once, even with several threads calling; a failure is kept too and is not tried
    // again.
    static const Result<std::filesystem::path> path = resolve_self();
    return path;
}

}  // namespace qm::platform
