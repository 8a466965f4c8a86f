// Puts a new executable in place of the running one without a moment in which the path
// holds a partial file.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace qm::shell {

// Writes `bytes` to a new file beside `target`, flushes it, makes it executable and renames it
// over `target`, then flushes the folder. On failure `target` is as it was and no new file is left.
Result<void> replace_executable(const std::filesystem::path& target, std::string_view bytes);

}  // namespace qm::shell
