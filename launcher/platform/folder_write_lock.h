// An exclusive lock on a folder, shared by every writer of files in it, in this process or
// another, so that writers never interleave.
#pragma once

#include <filesystem>
#include <utility>

#include "base/result.h"
#include "platform/unique_fd.h"

namespace qm {

class FolderWriteLock {
public:
    static Result<FolderWriteLock> acquire(const std::filesystem::path& folder);
    // The folder's open handle: a writer works relative to it.
    int fd() const { return folder_.get(); }

private:
    explicit FolderWriteLock(UniqueFd folder) : folder_(std::move(folder)) {}
    UniqueFd folder_;  // closing it releases the lock
};

}  // namespace qm
