// Gives finished downloads their staged names. A staged name stands for data that is on the
// disk, so part files are flushed first: one flush of the file system covers every file that
// finished while the previous flush ran, and it runs on a second thread, so downloading goes
// on while the disk catches up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qm::sync {

class StagingFlusher {
public:
    // Opens the staging folder now, so that a write failure of any later download is seen.
    explicit StagingFlusher(const std::filesystem::path& staging);
    // Files not renamed by then keep their part names, and a later sync hashes them again;
    // finish() first gives them their staged names.
    ~StagingFlusher();
    StagingFlusher(const StagingFlusher&) = delete;
    StagingFlusher& operator=(const StagingFlusher&) = delete;

    // `part` holds the checked content of `staged`.
    void submit(std::filesystem::path part, std::filesystem::path staged, std::uint64_t size);
    // Waits until every submitted file has its staged name. After a failure no further file
    // is renamed; the text of the first failure.
    std::optional<std::string> finish();

private:
    struct Pending {
        std::filesystem::path part;
        std::filesystem::path staged;
    };

    void work();
    std::optional<std::string> flush_and_rename(const std::vector<Pending>& batch) const;

    int folder_fd_ = -1;
    int folder_error_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Pending> pending_;
    static constexpr std::uint64_t kBatchBytes = 16 * 1024 * 1024;
    std::uint64_t pending_bytes_ = 0;
    bool finishing_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread worker_;  // started by the first file
};

}  // namespace qm::sync
