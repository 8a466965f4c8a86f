// Getting what was written onto the disk: a file, a folder's names, or all that waits on one
// file system. Each flush waits until the disk holds it; the error is the system's text.
#pragma once

#include <cstdint>
#include <filesystem>

#include "base/result.h"
#include "platform/unique_fd.h"

namespace qm {

// The open file's data and its record (length, mode, times).
Result<void> flush_file(const UniqueFd& file);
// The same for the file at the path; a link there is not followed (the error says so).
Result<void> flush_file(const std::filesystem::path& file);
// Only the file's data, and what is needed to read it back; a link there is not followed.
Result<void> flush_file_data(const std::filesystem::path& file);

// Whether a link at the path itself is followed to the folder it leads to; a link refused
// makes the flush fail, as anything else that is not a folder does.
enum class LinkAtPath { Follow, Refuse };
// The folder's names: what was created, renamed or removed in it.
Result<void> flush_folder(const std::filesystem::path& folder, LinkAtPath link);

// Everything written to the file system that holds the folder, in one call.
Result<void> flush_file_system(const std::filesystem::path& folder);

// Starts the disk on `length` bytes of the open file from `offset`, without waiting, so that a
// later flush has less left to do. Only a hint: nothing fails.
void start_writing_back(const UniqueFd& file, std::uint64_t offset, std::uint64_t length);

// A folder held open, so that a flush of its file system also reports a write that failed
// there since it was opened, though the file written may be closed long since.
class FolderOnDisk {
public:
    explicit FolderOnDisk(const std::filesystem::path& folder);
    // Nothing, or why the folder could not be opened.
    const Result<void>& opened() const { return opened_; }
    // flush_file_system for this folder; fails as opened() does when it could not be opened.
    Result<void> flush_file_system() const;

private:
    UniqueFd fd_;
    Result<void> opened_;
};

}  // namespace qm
