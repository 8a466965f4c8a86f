/*
 * Packs each file's path and checksum end to end into one text buffer, with an entry recording
 * where they start. A reader opens a file, appends both texts and closes it; push_back takes the
 * same steps for a ready-made file.
 */
#include "sync/manifest_files.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qm::sync {

namespace {

std::uint32_t offset_of(std::size_t offset) {
    if (offset > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("the listed texts are too long");
    return static_cast<std::uint32_t>(offset);
}

}  // namespace

void ManifestFiles::push_back(const ManifestFile& file) {
    // The file may be a view into this list, which the first append could move.
    std::string both;
    both.reserve(file.path.size() + file.sha256.size());
    both += file.path;
    both += file.sha256;
    open_file();
    texts_ += both;
    close_file(file.size, file.path.size(), true);
}

void ManifestFiles::close_file(std::uint64_t size, std::size_t path_length, bool path_first) {
    offset_of(texts_.size());  // where the next file will begin
    // Lookups expect the path first. With the checksum first, "ccPPP" and a path length of 3
    // rotate to "PPPcc".
    if (!path_first)
        std::rotate(texts_.begin() + static_cast<std::ptrdiff_t>(open_),
                    texts_.end() - static_cast<std::ptrdiff_t>(path_length), texts_.end());
    // The checksum's length is not stored, as it follows from where the next file starts.
    entries_.push_back({size, offset_of(open_), offset_of(path_length)});
}

bool ManifestFiles::operator==(const ManifestFiles& other) const {
    if (size() != other.size()) return false;
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] != other[i]) return false;
    return true;
}

}  // namespace qm::sync
