// SHA-256 of files, and the record of a file proven correct.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/sha256.h"
#include "core/sync_control.h"
#include "base/result.h"
#include "sync/file_stamp.h"
#include "sync/progress_reporter.h"
#include "sync/sync_error.h"
#include "sync/verified_cache.h"

namespace qm::sync {

// Small enough that a block read is still in the processor's cache when it is hashed.
inline constexpr std::size_t kReadBlock = 128 * 1024;

struct HashedFile {
    std::string digest;
    FileStamp stamp;     // when it was opened
    bool changed = false;  // its length or time moved while it was read
};

// Checks the control flag before each block and counts what it reads as progress. An
// operating-system failure comes back as its bare text.
std::variant<HashedFile, Error, SyncError> hash_file(const std::filesystem::path& path, const SyncControl& control,
                                                      ProgressReporter& reporter);

// Records the file as it is now under its manifest path; nothing when it cannot be read.
void record_verified(VerifiedCache& cache, std::string_view manifest_path, const std::filesystem::path& local,
                     std::string_view checksum);

}  // namespace qm::sync
