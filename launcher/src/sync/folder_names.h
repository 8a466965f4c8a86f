// The names in a folder, read at once: a name missing there needs no look of its own, which
// spares a lookup per file in a folder of thousands. When the folder cannot be read, every
// name may be there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/folder_listing.h"

namespace qm::sync {

class FolderNames {
public:
    FolderNames() = default;
    explicit FolderNames(const std::filesystem::path& folder) {
        read_ = list_folder(folder, [this](std::string_view name) { names_.emplace(name); });
    }
    // Whether the folder held something of the path's file name when it was read.
    bool may_hold(const std::filesystem::path& path) const {
        return !read_ || names_.contains(path.filename().native());
    }

private:
    bool read_ = false;
    std::unordered_set<std::string> names_;
};

}  // namespace qm::sync
