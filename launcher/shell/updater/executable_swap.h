// Puts a new executable in place of the running one without a moment in which the path
// holds a partial file.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace qm::shell {

// Writes `bytes` durably over `target` (platform/durable_write) with the mode 0755, given only
// once they are all on the disk. On failure `target` is as it was and no new file is left.
Result<void> replace_executable(const std::filesystem::path& target, std::string_view bytes);

}  // namespace qm::shell
