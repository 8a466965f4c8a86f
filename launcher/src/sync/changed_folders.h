// What an install changed in the game folder, for the flush before the metadata files name the
// new release. A few changed folders are flushed each by itself; beyond that, one flush of the
// file system costs less than a disk round trip per folder. A flush of the file system also
// waits for whatever else waits to be written there, a user's other work included, which is
// why a small change does not take that road.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/result.h"

namespace qm::sync {

class ChangedFolders {
public:
    static constexpr std::size_t kFlushedAlone = 16;

    explicit ChangedFolders(std::filesystem::path game) : game_(std::move(game)) {}

    // A file placed or removed at the '/'-separated path below the game folder: its folder and
    // every folder above it changed.
    void add_file_folders(std::string_view relative);
    // A file whose own record changed (its mode), not only its name.
    void add_file(std::string_view relative);

    // The data of placed files is already on the disk; this flushes the names and records: the
    // changed folders, the files, the game folder and the folder that holds it (its entry for
    // the game folder may be new).
    Result<void> flush() const;

private:
    void add(std::unordered_set<std::string>& set, std::string relative);

    std::filesystem::path game_;
    std::unordered_set<std::string> folders_;  // '/'-separated, below the game folder
    std::unordered_set<std::string> files_;
    bool many_ = false;  // too many to flush one by one: the file system is flushed instead
};

}  // namespace qm::sync
