// The paths of a release in lowercase, sorted once: whether a path was listed, and which
// files were listed below a folder, are each a search rather than a pass over the release.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sync/manifest.h"

namespace qm::sync {

class ListedPaths {
public:
    struct Entry {
        std::string lowered;
        std::size_t index;  // in the release's list of files
    };

    ListedPaths() = default;
    explicit ListedPaths(const ManifestFiles& files);

    bool contains(std::string_view lowered) const;
    // The files below the folder, given lowercased and '/'-separated, in path order.
    std::span<const Entry> below(std::string_view lowered_folder) const;

private:
    std::vector<Entry> sorted_;
};

}  // namespace qm::sync
