#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qm {

// The longest name of one file or folder, and of a whole path, that the file system takes:
// NAME_MAX, and PATH_MAX less the NUL that ends a path at the system interface. A longer
// name can never be placed, so it is refused before any work that grows with its length.
inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kMaxPathBytes = 4095;

// A path from a release manifest, '/'-separated, as a path inside the game folder; none when
// it could leave the folder, name the metadata folder, carry a control character, or is longer
// than the file system allows.
std::optional<std::filesystem::path> safe_relative_path(std::string_view text);

}  // namespace qm
