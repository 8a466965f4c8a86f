#include "platform/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/os_error.h"
#include "platform/path_text.h"
#include "platform/unique_fd.h"

namespace qm {

namespace {

// O_NOFOLLOW makes opening a link fail instead of entering what it points to.
int open_dir_at(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::vector<std::string> entries_of(int dir_fd, int& error) {
    std::vector<std::string> names;
    UniqueFd copy(::dup(dir_fd));  // closedir closes its descriptor
    if (!copy.valid()) {
        error = errno;
        return names;
    }
    DIR* dir = ::fdopendir(copy.get());
    if (!dir) {
        error = errno;
        return names;
    }
    copy.release();
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return names;
}

// Empties the folder open at `dir_fd`; the folder itself stays.
Result<void> empty_folder(int dir_fd, int depth) {
    // Deep trees are walked recursively; bound the recursion like the kernel bounds paths.
    if (depth > 4096) return os_error(ELOOP);
    int error = 0;
    const auto names = entries_of(dir_fd, error);
    if (error) return os_error(error);
    for (const auto& name : names) {
        struct stat st;
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;
            return os_error(errno);
        }
        if (S_ISDIR(st.st_mode)) {
            UniqueFd child(open_dir_at(dir_fd, name.c_str()));
            if (child.get() < 0) {
                // Replaced by a link or a file since the look: remove that as it is.
                if (errno != ELOOP && errno != ENOTDIR) {
                    if (errno == ENOENT) continue;
                    return os_error(errno);
                }
                if (::unlinkat(dir_fd, name.c_str(), 0) != 0 && errno != ENOENT) return os_error(errno);
                continue;
            }
            QM_TRY_VOID(empty_folder(child.get(), depth + 1));
            if (::unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return os_error(errno);
        } else {
            if (::unlinkat(dir_fd, name.c_str(), 0) != 0 && errno != ENOENT) return os_error(errno);
        }
    }
    return {};
}

// Removes the entry `name` of the folder open at `parent_fd` with everything in it.
Result<void> remove_entry(int parent_fd, const char* name) {
    UniqueFd dir(open_dir_at(parent_fd, name));
    if (dir.get() < 0) {
        // The entry itself is a link: remove the link, never its target.
        if (errno == ELOOP || errno == ENOTDIR) {
            if (::unlinkat(parent_fd, name, 0) != 0) return os_error(errno);
            return {};
        }
        return os_error(errno);
    }
    QM_TRY_VOID(empty_folder(dir.get(), 0));
    if (::unlinkat(parent_fd, name, AT_REMOVEDIR) != 0) return os_error(errno);
    return {};
}

}  // namespace

Result<void> remove_tree_no_follow(const std::filesystem::path& given) {
    QM_TRY_VOID(refuse_nul(given));
    auto folder = given;
    while (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();  // "a/b/"
    if (!folder.has_relative_path()) return os_error(EBUSY);  // never the root
    const auto parent = folder.parent_path().empty() ? std::filesystem::path(".") : folder.parent_path();
    UniqueFd parent_fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent_fd.get() < 0) return os_error(errno);
    return remove_entry(parent_fd.get(), folder.filename().c_str());
}

Result<void> remove_tree_no_follow(const std::filesystem::path& base, const std::filesystem::path& relative) {
    QM_TRY_VOID(refuse_nul(base));
    QM_TRY_VOID(refuse_nul(relative));
    std::vector<std::string> names;
    for (const auto& part : relative) {
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.has_root_path()) return os_error(EINVAL);
        names.push_back(part.native());
    }
    if (names.empty()) return os_error(EBUSY);  // never the base itself
    UniqueFd at(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.get() < 0) return os_error(errno);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        const int next = open_dir_at(at.get(), names[i].c_str());
        if (next < 0) return os_error(errno);
        at.reset(next);
    }
    return remove_entry(at.get(), names.back().c_str());
}

}  // namespace qm
