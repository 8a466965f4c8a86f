#include "platform/executable_path.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace qm::platform {

namespace {

Result<std::filesystem::path> resolve_self() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return make_error("Cannot find the running executable: " + error.message());
    return path;
}

}  // namespace

const Result<std::filesystem::path>& executable_path() {
    static const Result<std::filesystem::path> path = resolve_self();
    return path;
}

}  // namespace qm::platform
