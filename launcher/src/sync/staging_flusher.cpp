#include "sync/staging_flusher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/path_text.h"

namespace qm::sync {

StagingFlusher::StagingFlusher(const std::filesystem::path& staging)
    : folder_fd_(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), folder_error_(errno) {}

StagingFlusher::~StagingFlusher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (folder_fd_ >= 0) ::close(folder_fd_);
}

void StagingFlusher::submit(std::filesystem::path part, std::filesystem::path staged, std::uint64_t size) {
    {
        std::lock_guard lock(mutex_);
        pending_bytes_ += size;
        pending_.push_back({std::move(part), std::move(staged)});
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
        if (pending_bytes_ < kBatchBytes) return;
    }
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
        changed_.wait(lock, [&] { return stopping_ || (!pending_.empty() && (finishing_ || pending_bytes_ >= kBatchBytes)); });
        if (stopping_ || failure_) return;
        std::vector<Pending> batch = std::exchange(pending_, {});
        pending_bytes_ = 0;
        busy_ = true;
        lock.unlock();
        auto failed = flush_and_rename(batch);
        lock.lock();
        busy_ = false;
        if (failed) failure_ = std::move(failed);
        changed_.notify_all();
    }
}

std::optional<std::string> StagingFlusher::flush_and_rename(const std::vector<Pending>& batch) const {
    auto cannot_write = [&](const Pending& file, int code) {
        return "Cannot write " + path_text(file.staged) + ": " + std::strerror(code);
    };
    if (folder_fd_ < 0) return cannot_write(batch.front(), folder_error_);
    if (::syncfs(folder_fd_) != 0) return cannot_write(batch.front(), errno);
    for (const auto& file : batch) {
        if (::rename(file.part.c_str(), file.staged.c_str()) != 0) return cannot_write(file, errno);
    }
    return std::nullopt;
}

}  // namespace qm::sync
