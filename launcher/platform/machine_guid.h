// This computer's id as the operating system keeps it.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace qm::platform {

// Where the system keeps it, in the order they are tried.
std::vector<std::filesystem::path> default_machine_id_files();

// The text of the first of `files` that exists, as UTF-8 (what is not UTF-8 becomes U+FFFD),
// trailing NUL characters dropped. Fails when none of them can be read.
Result<std::string> read_machine_guid(std::span<const std::filesystem::path> files);

}  // namespace qm::platform
