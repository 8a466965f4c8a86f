// The running program's own file.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace qm::platform {

// The path of the running executable, resolved on the first call and kept for the life of the
// process: call it early, because once an update has replaced the file the kernel only knows
// the old inode as "… (deleted)".
const Result<std::filesystem::path>& executable_path();

}  // namespace qm::platform
