#include "shell/updater/executable_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/unique_fd.h"

namespace qm::shell {

namespace {

Error os_error(const std::string& what) { return make_error(what + ": " + std::strerror(errno)); }

Result<void> fill_and_place(int fd, const std::string& temporary, const std::filesystem::path& target,
                            std::string_view bytes) {
    if (auto written = write_all(fd, bytes); !written.ok())
        return make_error("Could not write the update: " + written.error().message);
    if (::fsync(fd) != 0) return os_error("Could not flush the update");
    // Executable only now that every byte of the checked download is on disk.
    if (::fchmod(fd, 0755) != 0) return os_error("Could not make the update executable");
    if (::rename(temporary.c_str(), target.c_str()) != 0) return os_error("Could not put the update in place");
    return {};
}

}  // namespace

Result<void> replace_executable(const std::filesystem::path& target, std::string_view bytes) {
    const auto folder = target.parent_path();
    std::string temporary = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
    UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600 until it is complete
    if (!file.valid()) return os_error("Could not make a file beside the launcher");

    if (auto placed = fill_and_place(file.get(), temporary, target, bytes); !placed) {
        ::unlink(temporary.c_str());
        return placed.error();
    }
    if (auto closed = file.close(); !closed.ok())
        return make_error("Could not close the update: " + closed.error().message);
    // The rename itself is durable only once the folder is flushed.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0) return os_error("Could not flush the launcher's folder");
    return {};
}

}  // namespace qm::shell
