/*
 * Builds the paths of the launcher's own files inside a game folder, without touching the disk.
 * The other paths derive from one folder name, and a staged file is named by its checksum, with
 * its partial download beside it.
 */
#include "sync/metadata_paths.h"

#include <algorithm>
#include <cassert>

#include "base/ascii_case.h"
#include "base/hex.h"

namespace qm::sync {

std::filesystem::path metadata_folder(const std::filesystem::path& game_folder) {
    return game_folder / kMetadataFolderName;
}

std::filesystem::path manifest_file(const std::filesystem::path& game_folder) {
    return metadata_folder(game_folder) / "manifest.json";
}

std::filesystem::path verified_file(const std::filesystem::path& game_folder) {
    return metadata_folder(game_folder) / "verified.json";
}

std::filesystem::path staging_folder(const std::filesystem::path& game_folder) {
    // Joined from the relative form, so that the two spellings of the staging folder cannot drift
    // apart.
    return game_folder / staging_below_game();
}

std::filesystem::path staging_below_game() { return std::filesystem::path(kMetadataFolderName) / "staging"; }

std::filesystem::path staged_path(const std::filesystem::path& staging, std::string_view sha256) {
    // Builds with NDEBUG drop this assert, so it cannot stand in for the caller's form check.
    assert(sha256.size() == 64 &&
           std::all_of(sha256.begin(), sha256.end(), [](char c) { return hex_value(c) >= 0; }));
    return staging / ascii_lower(sha256);
}

std::filesystem::path part_path(const std::filesystem::path& staged) {
    std::filesystem::path out = staged;
    out += ".part";
    return out;
}

}  // namespace qm::sync
