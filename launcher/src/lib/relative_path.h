#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace qm {

// A path from a release manifest, '/'-separated, as a path inside the game folder; none when
// it could leave the folder, name the metadata folder, or carry a control character.
std::optional<std::filesystem::path> safe_relative_path(std::string_view text);

}  // namespace qm
