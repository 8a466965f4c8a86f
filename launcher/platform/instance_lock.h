// A lock that a process holds on a file for as long as it runs, so that another process asking
// for the same file learns that the first one still runs.
#pragma once

#include <filesystem>
#include <optional>

#include "base/result.h"
#include "platform/unique_fd.h"

namespace qm::platform {

class InstanceLock {
public:
    // Takes the lock on `file`, creating the file (owner only) when it is missing. Nothing when
    // another open of the file holds it, in this process or another. The lock goes with the
    // InstanceLock or with the process; the file stays.
    static Result<std::optional<InstanceLock>> try_acquire(const std::filesystem::path& file);

private:
    explicit InstanceLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace qm::platform
