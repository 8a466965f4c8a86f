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

// Removes every entry of the folder open at `dir_fd` that is not a folder (a link is removed as
// a link) and answers the names of the folders left in it, `skip` passed over.
Result<std::vector<std::string>> clear_files(int dir_fd, const std::string& skip) {
    int error = 0;
    auto names = entries_of(dir_fd, error);
    if (error) return os_error(error);
    std::vector<std::string> folders;
    for (auto& name : names) {
        if (name == skip) continue;
        struct stat st;
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;
            return os_error(errno);
        }
        if (S_ISDIR(st.st_mode))
            folders.push_back(std::move(name));
        else if (::unlinkat(dir_fd, name.c_str(), 0) != 0 && errno != ENOENT)
            return os_error(errno);
    }
    return folders;
}

// One folder on the way down from the folder being emptied.
struct Level {
    std::string name;  // in the folder above
    dev_t device;
    ino_t inode;
    std::vector<std::string> folders;  // still to empty and remove
};

// Empties the folder open at `top` (`skip`, directly inside it, stays). A file may lie as deep
// as the path rule allows, far deeper than there are descriptors to hold a folder a level,
// so the walk holds one folder at a time: down by name without following a link, back up
// through "..", which must be the folder it came from; a folder moved away meanwhile ends the
// delete there instead of leading it elsewhere.
Result<void> empty_folder(int top, const std::string& skip) {
    UniqueFd at(::fcntl(top, F_DUPFD_CLOEXEC, 0));
    if (!at.valid()) return os_error(errno);
    struct stat st;
    if (::fstat(at.get(), &st) != 0) return os_error(errno);
    QM_TRY(auto folders, clear_files(at.get(), skip));
    std::vector<Level> levels;
    levels.push_back({"", st.st_dev, st.st_ino, std::move(folders)});
    while (true) {
        if (!levels.back().folders.empty()) {
            std::string name = std::move(levels.back().folders.back());
            levels.back().folders.pop_back();
            UniqueFd child(open_dir_at(at.get(), name.c_str()));
            if (!child.valid()) {
                if (errno == ENOENT) continue;
                if (errno != ELOOP && errno != ENOTDIR) return os_error(errno);
                // Replaced by a link or a file since the look: remove that as it is.
                if (::unlinkat(at.get(), name.c_str(), 0) != 0 && errno != ENOENT) return os_error(errno);
                continue;
            }
            if (::fstat(child.get(), &st) != 0) return os_error(errno);
            QM_TRY(auto inner, clear_files(child.get(), {}));
            levels.push_back({std::move(name), st.st_dev, st.st_ino, std::move(inner)});
            at = std::move(child);
            continue;
        }
        if (levels.size() == 1) return {};
        UniqueFd up(::openat(at.get(), "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!up.valid()) return os_error(errno);
        if (::fstat(up.get(), &st) != 0) return os_error(errno);
        const Level& above = levels[levels.size() - 2];
        if (st.st_dev != above.device || st.st_ino != above.inode) return os_error(ESTALE);
        const std::string name = std::move(levels.back().name);
        levels.pop_back();
        at = std::move(up);
        if (::unlinkat(at.get(), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return os_error(errno);
    }
}

// Removes the entry `name` of the folder open at `parent_fd` with everything in it; `last`,
// directly inside it, goes after everything else.
Result<void> remove_entry(int parent_fd, const char* name, const std::string& last = {}) {
    UniqueFd dir(open_dir_at(parent_fd, name));
    if (dir.get() < 0) {
        // The entry itself is a link: remove the link, never its target.
        if (errno == ELOOP || errno == ENOTDIR) {
            if (::unlinkat(parent_fd, name, 0) != 0) return os_error(errno);
            return {};
        }
        return os_error(errno);
    }
    QM_TRY_VOID(empty_folder(dir.get(), last));
    if (!last.empty()) {
        auto removed = remove_entry(dir.get(), last.c_str());
        if (!removed.ok() && removed.error().code != std::errc::no_such_file_or_directory) return removed;
    }
    if (::unlinkat(parent_fd, name, AT_REMOVEDIR) != 0) return os_error(errno);
    return {};
}

}  // namespace

Result<void> remove_tree_no_follow(const std::filesystem::path& folder) { return remove_tree_no_follow_last(folder, {}); }

Result<void> remove_tree_no_follow_last(const std::filesystem::path& given, const std::string& last) {
    QM_TRY_VOID(refuse_nul(given));
    auto folder = given;
    while (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();  // "a/b/"
    if (!folder.has_relative_path()) return os_error(EBUSY);  // never the root
    const auto parent = folder.parent_path().empty() ? std::filesystem::path(".") : folder.parent_path();
    UniqueFd parent_fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent_fd.get() < 0) return os_error(errno);
    return remove_entry(parent_fd.get(), folder.filename().c_str(), last);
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
