/*
 * Copies are written to staging as soon as they are added, while moves are only queued beside
 * them. Landing empties the queue, flushes what was copied, and only then renames everything in
 * the order it was added.
 */
#include "sync/placing_batch.h"

#include <string>
#include <utility>

#include "platform/disk_flush.h"
#include "platform/file_names.h"
#include "platform/link_safe_files.h"

namespace qm::sync {

Result<void> PlacingBatch::add_copy(const std::filesystem::path& from, const std::filesystem::path& to,
                                    std::size_t id, std::uint64_t size) {
    auto temporary = staging_ / ("copy-" + std::to_string(made_++));
    if (auto copied = copy_file_unflushed(from, temporary); !copied.ok()) {
        (void)remove_file(temporary);
        return copied;
    }
    // A 16 MiB copy is marked alone and leaves copied_ as it was, so a batch of only such copies
    // skips the file system flush.
    const bool alone = size >= kBatchBytes;
    pending_.push_back({std::move(temporary), to, id, alone});
    copied_bytes_ += size;
    copied_ = copied_ || !alone;
    return {};
}

void PlacingBatch::add_move(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t id) {
    pending_.push_back({from, to, id, false});
}

std::optional<PlacingBatch::Failure> PlacingBatch::land(std::vector<std::size_t>& landed) {
    // The queue and its counters are reset before anything can fail, so after a failure the batch
    // starts empty and the files not yet renamed are no longer queued.
    std::vector<Pending> batch = std::exchange(pending_, {});
    const bool flush = std::exchange(copied_, false);
    copied_bytes_ = 0;
    if (batch.empty()) return std::nullopt;
    for (const auto& file : batch) {
        if (!file.alone) continue;
        if (auto flushed = flush_file_data(file.from); !flushed.ok()) return Failure{file.id, flushed.error()};
    }
    if (flush) {
        // This flush belongs to no single file, so its failure is reported under the first id.
        if (auto flushed = flush_file_system(staging_); !flushed.ok()) return Failure{batch.front().id, flushed.error()};
    }
    for (const auto& file : batch) {
        if (auto moved = move_replacing(file.from, file.to); !moved.ok()) return Failure{file.id, moved.error()};
        landed.push_back(file.id);
    }
    return std::nullopt;
}

}  // namespace qm::sync
