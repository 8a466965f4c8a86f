// Values fixed when the launcher is built (CMake cache variables).
#pragma once

#include <string_view>

namespace qm {

inline constexpr std::string_view kBuiltInServerUrl = QM_API_SERVER;
inline constexpr std::string_view kBuiltInUpdateFeed = QM_UPDATE_FEED;
inline constexpr std::string_view kDefaultInstallFolderName = "Quillmarsh Games";

}  // namespace qm
