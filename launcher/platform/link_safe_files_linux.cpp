#include "platform/link_safe_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os_error.h"
#include "platform/unique_fd.h"

namespace qm {

Result<void> make_real_folders(const std::filesystem::path& top, const std::filesystem::path& relative,
                               const MayRemove& may_remove) {
    if (relative.empty()) return {};
    // One level at a time relative to the folder above, so that a folder costs the same at
    // any depth; a path would have the kernel walk every folder above it again. O_PATH needs
    // no right to read the folder, as a look by path does not.
    constexpr int kFolderOnly = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    UniqueFd at(::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.valid()) return os_error(errno);
    std::string below;
    for (const auto& part : relative) {
        if (!below.empty()) below += '/';
        below += part.native();
        const char* name = part.c_str();
        int next = ::openat(at.get(), name, kFolderOnly);
        if (next < 0) {
            if (errno == ENOTDIR || errno == ELOOP) {  // a file or a link stands there
                if (!may_remove(below)) return os_error(ENOTDIR);
                if (::unlinkat(at.get(), name, 0) != 0 && errno != ENOENT) return os_error(errno);
            } else if (errno != ENOENT) {
                return os_error(errno);
            }
            if (::mkdirat(at.get(), name, 0755) != 0 && errno != EEXIST) return os_error(errno);
            next = ::openat(at.get(), name, kFolderOnly);
            if (next < 0) return os_error(errno);
        }
        at.reset(next);
    }
    return {};
}

bool lies_in_real_folders(const std::filesystem::path& top, const std::filesystem::path& relative) {
    std::filesystem::path at = top;
    for (const auto& part : relative.parent_path()) {
        at /= part;
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

namespace {

// Whether `dir` lies strictly below `keep`, compared component by component.
bool lies_below(const std::filesystem::path& dir, const std::filesystem::path& keep) {
    auto d = dir.begin();
    for (auto k = keep.begin(); k != keep.end(); ++k, ++d)
        if (d == dir.end() || *d != *k) return false;
    return d != dir.end();
}

}  // namespace

void remove_with_empty_parents(const std::filesystem::path& top, const std::filesystem::path& relative,
                               const std::filesystem::path& keep) {
    std::filesystem::path at = top;
    std::filesystem::path deepest;  // below the top folder
    bool folders_whole = true;
    for (const auto& part : relative.parent_path()) {
        at /= part;
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return;
            folders_whole = false;  // the file went with it
            break;
        }
        if (!S_ISDIR(st.st_mode)) return;
        deepest /= part;
    }
    if (folders_whole) ::unlink((top / relative).c_str());
    if (!keep.empty() && !lies_below(deepest, keep)) return;
    for (auto dir = deepest; !dir.empty() && dir != keep; dir = dir.parent_path()) {
        if (::rmdir((top / dir).c_str()) != 0) return;
    }
}

Result<void> copy_file_unflushed(const std::filesystem::path& from, const std::filesystem::path& to) {
    UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return os_error(errno);
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.valid()) return os_error(errno);
    // The kernel copies without a buffer here; a file system that cannot do that gets plain
    // reads and writes, into a buffer no larger than the file.
    bool kernel_copy = true;
    while (kernel_copy) {
        const ssize_t put = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, std::size_t{1} << 30, 0);
        if (put == 0) return out.close();
        if (put > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return os_error(errno);
        kernel_copy = false;
    }
    struct stat st;
    if (::fstat(in.get(), &st) != 0) return os_error(errno);
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<off_t>(st.st_size, 1, off_t{1} << 20)));
    while (true) {
        QM_TRY(const std::size_t got, read_some(in.get(), buffer.data(), buffer.size()));
        if (got == 0) break;
        QM_TRY_VOID(write_all(out.get(), std::string_view(buffer.data(), got)));
    }
    return out.close();
}

}  // namespace qm
