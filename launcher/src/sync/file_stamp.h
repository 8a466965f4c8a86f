// What the verified cache compares to trust a file without reading it: its length and its
// last-modification time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_status.h"
#include "platform/unique_fd.h"

namespace qm::sync {

struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;  // nanoseconds since 1970; 0 for earlier times

    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const FileStatus& status);

enum class FileKind { Missing, Regular, Folder, Other };

struct FileFacts {
    FileKind kind = FileKind::Missing;
    FileStamp stamp;
};

// Follows links, as a read does.
FileFacts file_facts(const std::filesystem::path& path);

// file_facts for many paths in a row, with the same answers: the file is looked up from a
// handle on its folder, kept while the next path lies in the same folder, so a folder of many
// files is not walked to from the root once per file.
class FolderFacts {
public:
    FolderFacts() = default;
    FolderFacts(const FolderFacts&) = delete;
    FolderFacts& operator=(const FolderFacts&) = delete;

    FileFacts of(const std::filesystem::path& path) { return of(path.native()); }
    // The path as text, so that a caller may build it in a buffer of its own.
    FileFacts of(const std::string& path);

private:
    std::string folder_;
    UniqueFd fd_;  // none also when the folder could not be opened: then each file is asked by path
    bool opened_ = false;
};

}  // namespace qm::sync
