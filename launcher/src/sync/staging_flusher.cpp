/*
 * Flushes staged downloads on a worker thread and renames each from its part name to its staged
 * name once its data is on the disk. Submitting queues a file and starts the worker on first use;
 * the worker takes the whole queue as one batch and does the disk work without the lock. Finishing
 * lets a partly filled batch through and waits for the queue to drain or for the first failure,
 * which ends the work. One mutex guards the shared state, and one condition variable carries every
 * wake-up.
 */
#include "sync/staging_flusher.h"

#include <utility>

#include "platform/disk_flush.h"
#include "platform/file_names.h"
#include "platform/path_text.h"
#include "sync/metadata_paths.h"

namespace qm::sync {

StagingFlusher::StagingFlusher(const std::filesystem::path& staging) : folder_(staging) {}

// A batch already taken is completed before the join returns; files still queued keep their part
// names.
StagingFlusher::~StagingFlusher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void StagingFlusher::submit(const std::filesystem::path& staged, std::uint64_t size) {
    std::unique_lock lock(mutex_);
    // A full batch waits for the worker to take it, however late the worker wakes.
    changed_.wait(lock, [&] { return !batch_ready() || failure_; });
    if (failure_) return;  // it keeps its part name
    pending_bytes_ += size;
    pending_.push_back({staged.native(), size >= kBatchBytes});
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    if (!batch_ready()) return;
    lock.unlock();
    changed_.notify_all();
}

std::optional<std::string> StagingFlusher::finish() {
    std::unique_lock lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return (pending_.empty() && !busy_) || failure_; });
    return failure_;
}

void StagingFlusher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        // A partly filled batch waits here until finishing_ is set, so small files share a flush.
        changed_.wait(lock, [&] { return stopping_ || (!pending_.empty() && (finishing_ || batch_ready())); });
        if (stopping_ || failure_) return;
        std::vector<Pending> batch = std::exchange(pending_, {});
        pending_bytes_ = 0;
        // Set under the same lock that emptied the queue; otherwise finish could see nothing
        // pending and return before these files have their names.
        busy_ = true;
        lock.unlock();
        changed_.notify_all();  // a submit waiting for room
        auto failed = flush_and_rename(batch);
        lock.lock();
        busy_ = false;
        if (failed) failure_ = std::move(failed);
        changed_.notify_all();
    }
}

std::optional<std::string> StagingFlusher::flush_and_rename(const std::vector<Pending>& batch) const {
    auto cannot_write = [&](const Pending& file, const std::string& reason) {
        return "Cannot write " + shown_disk_path(std::filesystem::path(file.staged)) + ": " + reason;
    };
    auto give_name = [&](const Pending& file) -> std::optional<std::string> {
        const std::filesystem::path staged(file.staged);
        if (auto moved = move_replacing(part_path(staged), staged); !moved.ok())
            return cannot_write(file, moved.error().message);
        return std::nullopt;
    };
    if (!folder_.opened().ok()) return cannot_write(batch.front(), folder_.opened().error().message);
    bool shared = false;
    for (const auto& file : batch) {
        if (!file.alone) {
            shared = true;
            continue;
        }
        // A large file gets its name right after its own flush, so it keeps that name even if the
        // shared flush below fails.
        if (auto flushed = flush_file_data(part_path(file.staged)); !flushed.ok())
            return cannot_write(file, flushed.error().message);
        if (auto failed = give_name(file)) return failed;
    }
    if (!shared) return std::nullopt;
    if (auto flushed = folder_.flush_file_system(); !flushed.ok())
        return cannot_write(batch.front(), flushed.error().message);
    // The small files are renamed only now, since the one flush above covers them all.
    for (const auto& file : batch) {
        if (file.alone) continue;
        if (auto failed = give_name(file)) return failed;
    }
    return std::nullopt;
}

}  // namespace qm::sync
