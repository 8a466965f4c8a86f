// Gives finished downloads their staged names. A staged name stands for data that is on the
// disk, so part files are flushed first. Small files go in batches, cut by count and by bytes:
// one flush of the file system covers a batch, where a flush per file would cost a disk round
// trip each. A file that fills a batch by itself is flushed alone: a flush of the whole file
// system would also wait for whatever else waits to be written there, a user's other work
// included. The flushes run on a second thread, so downloading goes on while the disk catches up.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/disk_flush.h"

namespace qm::sync {

class StagingFlusher {
public:
    static constexpr std::uint64_t kBatchBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kBatchFiles = 4096;

    // Opens the staging folder now, so that a write failure of any later download is seen.
    explicit StagingFlusher(const std::filesystem::path& staging);
    // Files not renamed by then keep their part names, and a later sync hashes them again;
    // finish() first gives them their staged names.
    ~StagingFlusher();
    StagingFlusher(const StagingFlusher&) = delete;
    StagingFlusher& operator=(const StagingFlusher&) = delete;

    // The part file of `staged` holds its checked content, `size` bytes. Waits while a full
    // batch waits for the worker, so what is held stays bounded: one batch being flushed and
    // one filling.
    void submit(const std::filesystem::path& staged, std::uint64_t size);
    // Waits until every submitted file has its staged name. After a failure no further file
    // is renamed; the text of the first failure.
    std::optional<std::string> finish();

private:
    struct Pending {
        std::string staged;
        bool alone;  // flushed by itself
    };

    bool batch_ready() const { return pending_bytes_ >= kBatchBytes || pending_.size() >= kBatchFiles; }
    void work();
    std::optional<std::string> flush_and_rename(const std::vector<Pending>& batch) const;

    FolderOnDisk folder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Pending> pending_;
    std::uint64_t pending_bytes_ = 0;
    bool finishing_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread worker_;  // started by the first file
};

}  // namespace qm::sync
