/*
 * Copies wait in a queue between two steps: add writes a numbered temporary and queues it, land
 * empties the queue, flushes once and renames each temporary. The flush must come before the first
 * rename, or a name in the game folder could stand for data not yet on the disk.
 */
#include "sync/copy_batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "sync/game_tree.h"

namespace qm::sync {

Result<void> CopyBatch::add(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t id,
                            std::uint64_t size) {
    auto temporary = staging_ / ("copy-" + std::to_string(made_++));
    if (auto copied = copy_file_unflushed(from, temporary); !copied.ok()) {
        ::unlink(temporary.c_str());
        return copied;
    }
    pending_.push_back({std::move(temporary), to, id});
    pending_bytes_ += size;
    return {};
}

std::optional<CopyBatch::Failure> CopyBatch::land(std::vector<std::size_t>& landed) {
    // The queue is emptied before anything can fail, so a later land does not retry these copies.
    std::vector<Pending> batch = std::exchange(pending_, {});
    pending_bytes_ = 0;
    if (batch.empty()) return std::nullopt;
    // A failed flush concerns the whole batch; it is reported under the first copy's id.
    if (auto flushed = flush_file_system(staging_); !flushed.ok()) return Failure{batch.front().id, flushed.error()};
    for (const auto& copy : batch) {
        if (::rename(copy.temporary.c_str(), copy.to.c_str()) != 0) {
            const int code = errno;
            return Failure{copy.id, Error{std::strerror(code), code}};
        }
        landed.push_back(copy.id);
    }
    return std::nullopt;
}

}  // namespace qm::sync
