// What the verified cache compares to trust a file without reading it: its length and its
// last-modification time.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace qm::sync {

struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;  // nanoseconds since 1970; 0 for earlier times

    bool operator==(const FileStamp&) const = default;
};

std::uint64_t mtime_nanos(const struct timespec& time);
FileStamp stamp_of(const struct stat& st);

enum class FileKind { Missing, Regular, Folder, Other };

struct FileFacts {
    FileKind kind = FileKind::Missing;
    FileStamp stamp;
};

// Follows links, as a read does.
FileFacts file_facts(const std::filesystem::path& path);

}  // namespace qm::sync
