// Copies of a staged file that several release paths share. A copy gets its name in the game
// folder only once its data is on the disk; flushing each copy on its own costs a disk round
// trip per file, so copies wait in staging and a batch of them is flushed with one flush of
// the file system, then renamed into place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/result.h"

namespace qm::sync {

class CopyBatch {
public:
    // The temporaries are made in `staging`, on the file system of the game folder.
    explicit CopyBatch(std::filesystem::path staging) : staging_(std::move(staging)) {}

    // Copies `from` into a temporary that becomes `to` when the batch lands. `id` names the
    // copy to the caller.
    Result<void> add(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t id,
                     std::uint64_t size);
    // Whether enough waits that the batch should land now.
    bool full() const { return pending_bytes_ >= kBatchBytes || pending_.size() >= kBatchFiles; }

    struct Failure {
        std::size_t id;
        Error error;
    };
    // Flushes the file system once and renames every waiting copy into place, in the order
    // added; `landed` receives the ids placed. The first failure ends the landing; copies
    // after it stay in staging.
    std::optional<Failure> land(std::vector<std::size_t>& landed);

private:
    struct Pending {
        std::filesystem::path temporary;
        std::filesystem::path to;
        std::size_t id;
    };

    static constexpr std::uint64_t kBatchBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kBatchFiles = 4096;

    std::filesystem::path staging_;
    std::vector<Pending> pending_;
    std::uint64_t pending_bytes_ = 0;
    std::uint64_t made_ = 0;  // numbers the temporaries
};

}  // namespace qm::sync
