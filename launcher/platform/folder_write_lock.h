// An exclusive lock on a folder, shared by every writer of files in it, in this process or
// another, so that writers never interleave.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace qm {

class FolderWriteLock {
public:
    static Result<FolderWriteLock> acquire(const std::filesystem::path& folder);
    FolderWriteLock(FolderWriteLock&& other) noexcept;
    FolderWriteLock& operator=(FolderWriteLock&&) = delete;
    ~FolderWriteLock();
    // The folder's open handle: a writer works relative to it.
    int fd() const { return fd_; }

private:
    explicit FolderWriteLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace qm
