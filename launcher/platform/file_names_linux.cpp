/*
 * Renames and removes by path, with one system call each and its errno as the error.
 */
#include "platform/file_names.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/os_error.h"

namespace qm {

Result<void> move_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename works only within one file system; across two it fails with EXDEV, and nothing is
    // copied instead.
    if (::rename(from.c_str(), to.c_str()) != 0) return os_error(errno);
    return {};
}

Result<void> remove_file(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0) return os_error(errno);
    return {};
}

Result<void> remove_empty_folder(const std::filesystem::path& folder) {
    if (::rmdir(folder.c_str()) != 0) return os_error(errno);
    return {};
}

}  // namespace qm
