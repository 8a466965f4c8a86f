/*
 * Makes folders, removes files and copies files for the game folder with direct system calls.
 * make_real_folders and lies_in_real_folders look at each part with lstat, so a link is never
 * taken for a folder. copy_replacing makes no folders: the target's must be there before the call.
 */
#include "sync/game_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qm::sync {

namespace {

// The error keeps its errno as its kind, so a caller can tell access denied apart.
Error os_error(int code) { return Error{std::strerror(code), code}; }

// Must not be copied: both copies would close the same descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string slashed(const std::filesystem::path& relative) { return relative.generic_string(); }

}  // namespace

Result<void> make_real_folders(const std::filesystem::path& game, const std::filesystem::path& relative,
                               const MayRemove& may_remove) {
    std::filesystem::path at = game;
    std::filesystem::path below;
    for (const auto& part : relative) {
        at /= part;
        below /= part;
        struct stat st;
        if (::lstat(at.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            // may_remove gets the path below the game folder, such as "data/maps", not the path on
            // disk. When it agrees, unlink takes a link itself and leaves what it leads to.
            if (!may_remove(slashed(below))) return os_error(ENOTDIR);
            if (::unlink(at.c_str()) != 0) return os_error(errno);
        } else if (errno != ENOENT) {
            return os_error(errno);
        }
        if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) return os_error(errno);
    }
    return {};
}

bool lies_in_real_folders(const std::filesystem::path& game, const std::filesystem::path& relative) {
    std::filesystem::path at = game;
    // The last part is not looked at, and a file directly in the game folder passes without a
    // check.
    for (const auto& part : relative.parent_path()) {
        at /= part;
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

void remove_with_empty_parents(const std::filesystem::path& game, const std::filesystem::path& relative,
                               const std::filesystem::path& keep) {
    if (!lies_in_real_folders(game, relative)) return;
    ::unlink((game / relative).c_str());
    // rmdir refuses a folder that still holds something, which ends the climb. For "a/b/c.txt"
    // with keep "a", only "a/b" is tried. The game folder itself stays, as the climb ends at the
    // empty path.
    for (auto dir = relative.parent_path(); !dir.empty() && dir != keep; dir = dir.parent_path()) {
        if (::rmdir((game / dir).c_str()) != 0) return;
    }
}

Result<void> copy_replacing(const std::filesystem::path& from, const std::filesystem::path& temporary,
                            const std::filesystem::path& to) {
    {
        Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
        if (in.fd < 0) return os_error(errno);
        // With O_NOFOLLOW a link under the temporary name makes the open fail instead of being
        // written through.
        Fd out{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (out.fd < 0) return os_error(errno);
        std::vector<char> buffer(1 << 20);
        while (true) {
            const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                return os_error(errno);
            }
            if (got == 0) break;
            // A write may take only part: of 1000 bytes, 600 may go first, then 400 from offset
            // 600.
            for (ssize_t off = 0; off < got;) {
                const ssize_t put = ::write(out.fd, buffer.data() + off, static_cast<std::size_t>(got - off));
                if (put < 0) {
                    if (errno == EINTR) continue;
                    return os_error(errno);
                }
                off += put;
            }
        }
        // The data must be on disk before the rename, or a crash could leave the final name on an
        // incomplete file.
        if (::fsync(out.fd) != 0) return os_error(errno);
    }
    if (::rename(temporary.c_str(), to.c_str()) != 0) {
        // Saved first because unlink may overwrite errno.
        const int code = errno;
        ::unlink(temporary.c_str());
        return os_error(code);
    }
    return {};
}

Result<void> flush_file(const std::filesystem::path& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0 || ::fsync(file.fd) != 0) return os_error(errno);
    return {};
}

}  // namespace qm::sync
