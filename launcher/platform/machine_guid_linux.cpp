#include "platform/machine_guid.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/path_text.h"

namespace qm::platform {

namespace {

// The id is 32 hexadecimal digits; anything far larger is not an id.
constexpr std::size_t kMaxIdBytes = 64 * 1024;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

Result<std::string> read_bounded(int fd) {
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return make_error(std::strerror(errno));
        if (got == 0) return text;
        if (text.size() + static_cast<std::size_t>(got) > kMaxIdBytes) return make_error("the machine id is too long");
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::vector<std::filesystem::path> default_machine_id_files() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

Result<std::string> read_machine_guid(std::span<const std::filesystem::path> files) {
    Error last = make_error("no machine id file");
    for (const auto& file : files) {
        QM_TRY_VOID(refuse_nul(file));
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) {
            last = make_error(std::strerror(errno));
            continue;
        }
        QM_TRY(std::string raw, read_bounded(fd.get()));
        while (!raw.empty() && raw.back() == '\0') raw.pop_back();
        return lossy_utf8(raw);
    }
    return last;
}

}  // namespace qm::platform
