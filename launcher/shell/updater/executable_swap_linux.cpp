/*
 * Replaces a program file by writing the new bytes to a temporary file in the same folder and
 * renaming that over the target. Writing and flushing come before the mode change and the rename,
 * so the target's name leads to either the old file or the complete new one. When a step up to and
 * including the rename fails, the temporary file is unlinked and the step's error is returned.
 */
#include "shell/updater/executable_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qm::shell {

namespace {

// Owns a file descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives up ownership, so the destructor does not close the same descriptor again.
    int release() { int fd = fd_; fd_ = -1; return fd; }

private:
    int fd_;
};

// Reads errno, so it has to run before another system call can overwrite it.
Error os_error(const std::string& what) { return make_error(what + ": " + std::strerror(errno)); }

Result<void> write_all(int fd, std::string_view bytes) {
    // One write may take only part of the bytes; the loop drops what was taken and goes on with
    // the rest. EINTR means that a signal came before anything was written, so the same bytes are
    // tried again.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return os_error("Could not write the update");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<void> fill_and_place(int fd, const std::string& temporary, const std::filesystem::path& target,
                            std::string_view bytes) {
    QM_TRY_VOID(write_all(fd, bytes));
    if (::fsync(fd) != 0) return os_error("Could not flush the update");
    // Executable only now that every byte of the checked download is on disk.
    if (::fchmod(fd, 0755) != 0) return os_error("Could not make the update executable");
    if (::rename(temporary.c_str(), target.c_str()) != 0) return os_error("Could not put the update in place");
    return {};
}

}  // namespace

Result<void> replace_executable(const std::filesystem::path& target, std::string_view bytes) {
    const auto folder = target.parent_path();
    // For /opt/app/tool the template is /opt/app/.tool.update-XXXXXX, and mkostemp overwrites the
    // X's in this buffer with the name it chose. Sharing the folder keeps the rename within one
    // directory, as rename cannot move a file between file systems.
    std::string temporary = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
    Fd file(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600 until it is complete
    if (file.get() < 0) return os_error("Could not make a file beside the launcher");

    if (auto placed = fill_and_place(file.get(), temporary, target, bytes); !placed) {
        ::unlink(temporary.c_str());
        return placed.error();
    }
    if (::close(file.release()) != 0) return os_error("Could not close the update");
    // The rename itself is durable only once the folder is flushed.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) return os_error("Could not flush the launcher's folder");
    return {};
}

}  // namespace qm::shell
