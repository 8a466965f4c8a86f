// Looking at a file without opening it for its bytes: what it is, how long, when last changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/result.h"
#include "platform/unique_fd.h"

namespace qm {

enum class FileType { Regular, Folder, Link, Other };

struct FileStatus {
    FileType type = FileType::Other;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;  // nanoseconds since 1970; 0 for earlier times
};

// Follows a link at the path, as opening the file would. Nothing when the file cannot be
// looked at; `error`, where given, says why (no such file, no right, ...).
std::optional<FileStatus> file_status(const std::filesystem::path& path);
std::optional<FileStatus> file_status(const std::filesystem::path& path, std::error_code& error);

// A link at the path is described itself, not followed.
std::optional<FileStatus> link_status(const std::filesystem::path& path);
std::optional<FileStatus> link_status(const std::filesystem::path& path, std::error_code& error);

// The file open at `file`; the error is the system's text.
Result<FileStatus> file_status(const UniqueFd& file);

// Whether the two paths name the one file (one file under two names, or under two spellings
// where the file system folds letter case). A link at either path is the file compared.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// A folder opened only to look up names in it: that needs no right to read the folder, as a
// look by path does not. Owns nothing when the folder cannot be opened. The folder's path
// comes as text, so that a caller that cuts it from a longer path needs no path object.
UniqueFd open_folder_for_lookup(const std::string& folder);

// file_status of the file `name` in the folder open at `folder`: one name, no separator, as
// text that ends in NUL (a caller may point into a longer path it holds).
std::optional<FileStatus> file_status_in(const UniqueFd& folder, const char* name);

}  // namespace qm
