// What preparing found: the release, where it goes, and what is left to fetch. The later
// phases work from it; installing also brings the cache up to date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sync/manifest.h"
#include "sync/release_path.h"
#include "sync/verified_cache.h"

namespace qm::sync {

struct SyncPlan {
    std::string server;
    Manifest manifest;
    std::filesystem::path game;
    std::filesystem::path staging;
    std::optional<Manifest> previous;
    VerifiedCache cache;
    // Files of the new release by their place in manifest.files: a release may list hundreds of
    // thousands, and a copy of each record with its path would cost more than all else kept.
    std::vector<std::size_t> fetch_list;
    std::uint64_t download_total = 0;

    ManifestFile file(std::size_t index) const { return manifest.files[index]; }
    // The game folder joined with the file's safe relative path, made when it is needed.
    std::filesystem::path local(std::size_t index) const { return release_file_path(game, manifest.files[index].path); }
};

}  // namespace qm::sync
