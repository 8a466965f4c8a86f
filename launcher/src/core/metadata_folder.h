#pragma once

#include <string_view>

namespace qm {

// The launcher's metadata folder inside every game folder it creates; its presence is what
// allows a game folder to be deleted.
inline constexpr std::string_view kMetadataFolderName = ".qvx";

}  // namespace qm
