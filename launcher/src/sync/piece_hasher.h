// Hashes a download as it arrives. For a large file the pieces are hashed on a second thread
// while the caller receives and writes the next ones; the buffers go round between the two,
// so a download never holds more than a few of them.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sync/file_hash.h"

namespace qm::sync {

class PieceHasher {
public:
    PieceHasher();
    ~PieceHasher();
    PieceHasher(const PieceHasher&) = delete;
    PieceHasher& operator=(const PieceHasher&) = delete;

    // Starts a file from `start` (a part file already hashed, or nothing); `large` moves the
    // hashing to the second thread. Pieces of an earlier file still queued are dropped.
    void begin(Sha256 start, bool large);
    // An empty buffer to receive into; waits while every buffer is still being hashed.
    std::string spare();
    // Hashes `piece`, then keeps its buffer for spare().
    void add(std::string piece);
    // The checksum of everything added since begin(), once it is all hashed.
    std::string hex_digest();

private:
    static constexpr std::size_t kBuffers = 4;

    void work();
    void wait_idle(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    Sha256 sha_;
    bool large_ = false;
    bool hashing_ = false;  // the worker holds a piece outside the queue
    bool stopping_ = false;
    std::deque<std::string> queued_;
    std::vector<std::string> spare_;
    std::thread worker_;  // started by the first large file
};

}  // namespace qm::sync
