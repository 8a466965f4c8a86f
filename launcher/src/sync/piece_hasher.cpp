/*
 * Feeds a download's pieces into one running SHA-256, on the caller's thread for small files and
 * on a worker for large ones. Per file the caller runs begin, then spare and add in turn, then
 * hex_digest. One mutex guards the queue, the spare buffers and the flags, and one condition
 * variable announces their changes.
 */
#include "sync/piece_hasher.h"

#include <utility>

namespace qm::sync {

PieceHasher::PieceHasher() : spare_(kBuffers) {}

PieceHasher::~PieceHasher() {
    {
        std::lock_guard lock(mutex_);
        // The worker finishes the piece it holds, then sees the flag and returns; queued pieces
        // are dropped unhashed.
        stopping_ = true;
        queued_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PieceHasher::wait_idle(std::unique_lock<std::mutex>& lock) {
    // An empty queue is not enough, because the worker may still be hashing the last piece it
    // took.
    changed_.wait(lock, [&] { return queued_.empty() && !hashing_; });
}

void PieceHasher::begin(Sha256 start, bool large) {
    std::unique_lock lock(mutex_);
    for (auto& piece : queued_) spare_.push_back(std::move(piece));
    queued_.clear();
    // With the queue already cleared, this waits for one piece at most. Replacing sha_ earlier
    // would race with the worker.
    wait_idle(lock);
    sha_ = std::move(start);
    large_ = large;
    if (large_ && !worker_.joinable()) worker_ = std::thread([this] { work(); });
}

std::string PieceHasher::spare() {
    std::unique_lock lock(mutex_);
    // A buffer the caller did not give back is replaced rather than waited for.
    changed_.wait(lock, [&] { return !spare_.empty() || (queued_.empty() && !hashing_); });
    if (spare_.empty()) return {};
    std::string buffer = std::move(spare_.back());
    spare_.pop_back();
    buffer.clear();
    return buffer;
}

void PieceHasher::add(std::string piece) {
    std::unique_lock lock(mutex_);
    if (!large_) {
        sha_.update(piece);
        spare_.push_back(std::move(piece));
        return;
    }
    queued_.push_back(std::move(piece));
    lock.unlock();
    // Callers and the worker wait on the same condition variable, so waking just one thread could
    // pick the wrong one.
    changed_.notify_all();
}

std::string PieceHasher::hex_digest() {
    std::unique_lock lock(mutex_);
    wait_idle(lock);
    return sha_.hex_digest();
}

void PieceHasher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        std::string piece = std::move(queued_.front());
        queued_.pop_front();
        hashing_ = true;
        lock.unlock();
        // Only this thread touches the state while `hashing_` is set: begin() and
        // hex_digest() wait for it to clear.
        sha_.update(piece);
        lock.lock();
        hashing_ = false;
        spare_.push_back(std::move(piece));
        changed_.notify_all();
    }
}

}  // namespace qm::sync
