// The one way the launcher replaces a file: a temporary sibling, flushed, renamed over the
// target, the folder flushed, under the folder's write lock. A target that already holds
// exactly the new bytes is not replaced, only flushed with its folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_write_lock.h"
#include "base/result.h"

namespace qm {

// The file name's extension replaced by "tmp" (".tmp" appended when it has none).
std::filesystem::path tmp_path(const std::filesystem::path& target);

// Creates the folder and its parents; the error is the operating system's text.
Result<void> create_folders(const std::filesystem::path& folder);

// What a failed write leaves of its temporary file.
enum class Leftover { Keep, Remove };

// What a whole write gives the file beyond its bytes. The defaults are a state file's: the mode
// 0644 less the umask, and a failed write leaves its temporary file where it is.
struct WriteOptions {
    // Exactly these permissions, set only once every byte is on the disk, so that no partial
    // file ever has them (a program's execute bits); a file in place keeps its bytes only when
    // it has them too.
    std::optional<std::filesystem::perms> perms;
    Leftover on_failure = Leftover::Keep;
};

// Creates the target's folder, takes its write lock and writes the text (any bytes).
Result<void> write_text_atomic(const std::filesystem::path& target, std::string_view text,
                               const WriteOptions& options = {});

// For a caller that already holds the lock of the target's folder (it made the text under
// the lock, so the newest text is the one that ends up in the file).
Result<void> write_text_locked(const FolderWriteLock& lock, const std::filesystem::path& target, std::string_view text,
                               const WriteOptions& options = {});

// Text too long to hold whole, made part by part: each call appends the next part to `out`
// (stopping once it holds about kTextPartBytes) and answers false once the text is complete.
using TextParts = std::function<bool(std::string& out)>;
inline constexpr std::size_t kTextPartBytes = 1024 * 1024;
// The same as write_text_atomic for such text, holding one part at a time.
Result<void> write_parts_atomic(const std::filesystem::path& target, const TextParts& next);

}  // namespace qm
