// Staged files go into the game folder in batches. The last release path of a checksum takes
// the staged file itself by rename; the others take copies of it, and a copy gets its name in
// the game folder only once its data is on the disk. Flushing each copy on its own costs a
// disk round trip per file, so copies wait in staging and one flush of the file system covers
// a batch; a copy that fills a batch by itself is flushed alone, as the staging flusher does
// with a download. The renames wait with them, in order, so that a staged file stays in staging until
// every copy of it has its name: a kill in between leaves nothing to download again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/result.h"

namespace qm::sync {

class PlacingBatch {
public:
    // The copies are made in `staging`, on the file system of the game folder.
    explicit PlacingBatch(std::filesystem::path staging) : staging_(std::move(staging)) {}

    // Copies `from` now into a temporary that becomes `to` when the batch lands. `id` names the
    // file to the caller.
    Result<void> add_copy(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t id,
                          std::uint64_t size);
    // `from` becomes `to` when the batch lands.
    void add_move(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t id);
    // Whether enough waits that the batch should land now.
    bool full() const { return copied_bytes_ >= kBatchBytes || pending_.size() >= kBatchFiles; }

    struct Failure {
        std::size_t id;
        Error error;
    };
    // Flushes the copies (the large ones each alone, the others with one flush of the file
    // system), then renames every waiting file
    // into place in the order added; `landed` receives the ids placed. The first failure ends
    // the landing: the files after it stay in staging.
    std::optional<Failure> land(std::vector<std::size_t>& landed);

private:
    struct Pending {
        std::filesystem::path from;
        std::filesystem::path to;
        std::size_t id;
        bool alone;  // a large copy, flushed by itself
    };

    static constexpr std::uint64_t kBatchBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kBatchFiles = 4096;

    std::filesystem::path staging_;
    std::vector<Pending> pending_;
    std::uint64_t copied_bytes_ = 0;
    bool copied_ = false;     // the waiting files include a small copy, which needs the flush
    std::uint64_t made_ = 0;  // numbers the copies
};

}  // namespace qm::sync
