// The launcher's metadata folder inside every game folder it fills, and the names in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "core/metadata_folder.h"

namespace qm::sync {

using qm::kMetadataFolderName;

// game/.qvx
std::filesystem::path metadata_folder(const std::filesystem::path& game_folder);
// game/.qvx/manifest.json: the manifest of the installed release.
std::filesystem::path manifest_file(const std::filesystem::path& game_folder);
// game/.qvx/verified.json: the files last proven correct.
std::filesystem::path verified_file(const std::filesystem::path& game_folder);
// The most of manifest.json or verified.json that is read. Both are written pretty, a few
// times longer than the server's compact manifest for the same files; a longer one is not the
// launcher's and counts as absent.
inline constexpr std::size_t kMetadataFileLimit = 256 * 1024 * 1024;

// game/.qvx/staging: downloads of the running or an interrupted sync.
std::filesystem::path staging_folder(const std::filesystem::path& game_folder);
// .qvx/staging, below the game folder: for the work that must not follow a link on the way.
std::filesystem::path staging_below_game();

// A finished download in staging, named by its checksum in lowercase, so that every manifest
// path with that content shares it. The checksum must already have passed the form check.
std::filesystem::path staged_path(const std::filesystem::path& staging, std::string_view sha256);
// The partial download beside a staged file: ".part" appended, no extension replaced.
std::filesystem::path part_path(const std::filesystem::path& staged);

}  // namespace qm::sync
