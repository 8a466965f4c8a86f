/*
 * Answers two questions about a release's paths by binary search: whether a lowercased path is
 * listed, and which files lie below a folder. The constructor does the lowercasing and sorting
 * once, and both searches rely on that order, so their arguments must be lowercased already.
 */
#include "sync/listed_paths.h"

#include <algorithm>

#include "base/ascii_case.h"

namespace qm::sync {

namespace {

bool before(const ListedPaths::Entry& entry, std::string_view text) { return entry.lowered < text; }

}  // namespace

ListedPaths::ListedPaths(const ManifestFiles& files) {
    sorted_.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) sorted_.push_back({ascii_lower(files[i].path), i});
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) { return a.lowered < b.lowered; });
}

bool ListedPaths::contains(std::string_view lowered) const {
    const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), lowered, before);
    return at != sorted_.end() && at->lowered == lowered;
}

// For "data" the range runs from "data/" to "data0": "data/a" is inside, while "data-old" sorts
// before it. The span points into this object and must not outlive it.
std::span<const ListedPaths::Entry> ListedPaths::below(std::string_view lowered_folder) const {
    // Every path that begins with "folder/" sorts from "folder/" up to, not including, "folder0".
    std::string first(lowered_folder);
    first += '/';
    std::string past(lowered_folder);
    past += static_cast<char>('/' + 1);
    const auto begin = std::lower_bound(sorted_.begin(), sorted_.end(), first, before);
    const auto end = std::lower_bound(begin, sorted_.end(), past, before);
    return {begin, end};
}

}  // namespace qm::sync
