// A file that no delete can remove while the guard lasts, whoever runs the test: root, whom
// permissions do not stop, gets the file marked immutable (where the file system has that
// flag); anyone else gets its folder without the write permission.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace qm::testing {

class UndeletableFile {
public:
    explicit UndeletableFile(std::filesystem::path file) : file_(std::move(file)) {
        if (set_immutable(true)) {
            how_ = How::Immutable;
        } else if (::geteuid() != 0) {
            std::error_code failed;
            std::filesystem::permissions(file_.parent_path(),
                                         std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove, failed);
            if (!failed) how_ = How::ReadOnlyFolder;
        }
    }
    ~UndeletableFile() { release(); }
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

    // False where neither way is open here: the test cannot make its case then.
    bool holds() const { return how_ != How::None; }

    void release() {
        if (how_ == How::Immutable) set_immutable(false);
        if (how_ == How::ReadOnlyFolder) {
            std::error_code ignored;
            std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        how_ = How::None;
    }

private:
    enum class How { None, Immutable, ReadOnlyFolder };

    bool set_immutable(bool on) const {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path file_;
    How how_ = How::None;
};

}  // namespace qm::testing
