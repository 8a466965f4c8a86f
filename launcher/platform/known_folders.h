// The user's folders that the launcher keeps its files in.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace qm::platform {

// The user's profile folder: $HOME, else the account's home from the password database.
Result<std::filesystem::path> home_dir();
// $XDG_DATA_HOME, else ~/.local/share.
Result<std::filesystem::path> data_dir();
// $XDG_CACHE_HOME, else ~/.cache.
Result<std::filesystem::path> cache_dir();

}  // namespace qm::platform
