// The one way the launcher writes a JSON file: pretty text, a temporary sibling, flushed,
// renamed over the target, the folder flushed. Writers of files in one folder, in this
// process or another, take the folder's write lock so they never interleave.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace qm::json {

// Two-space indentation, a line feed before each member, no final line break; {} when empty.
std::string pretty(const nlohmann::ordered_json& value);
// A string as pretty() writes it, quotes included, for a writer that makes such text itself.
void append_quoted(std::string& out, std::string_view text);

// The file name's extension replaced by "tmp" (".tmp" appended when it has none).
std::filesystem::path tmp_path(const std::filesystem::path& target);

// An exclusive lock on a folder, shared by every writer of files in it, across processes.
class FolderWriteLock {
public:
    static Result<FolderWriteLock> acquire(const std::filesystem::path& folder);
    FolderWriteLock(FolderWriteLock&& other) noexcept;
    FolderWriteLock& operator=(FolderWriteLock&&) = delete;
    ~FolderWriteLock();
    int fd() const { return fd_; }

private:
    explicit FolderWriteLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Creates the target's folder, takes its write lock and writes the value. A target that
// already holds exactly these bytes is not replaced, only flushed with its folder.
Result<void> write_json_atomic(const std::filesystem::path& target, const nlohmann::ordered_json& value);
// The same for text made as pretty() makes it, without a tree of the value.
Result<void> write_text_atomic(const std::filesystem::path& target, std::string_view text);

// Text too long to hold whole, made part by part: each call appends the next part to `out`
// (stopping once it holds about kTextPartBytes) and answers false once the text is complete.
using TextParts = std::function<bool(std::string& out)>;
inline constexpr std::size_t kTextPartBytes = 1024 * 1024;
// The same as write_text_atomic for such text, holding one part at a time.
Result<void> write_parts_atomic(const std::filesystem::path& target, const TextParts& next);

// For a caller that already holds the lock of the target's folder (it made the value under
// the lock, so the newest value is the one that ends up in the file).
Result<void> write_json_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               const nlohmann::ordered_json& value);

// Creates the folder and its parents; the error is the operating system's text.
Result<void> create_folders(const std::filesystem::path& folder);

}  // namespace qm::json
