#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "base/result.h"

namespace qm {

// 64 lowercase hexadecimal digits identifying this computer to the API server: the SHA-256
// of a fixed prefix and the system's machine id, trimmed and lower-cased. Computed afresh
// each time, never stored. Fails when the id cannot be read or is empty, so that such
// computers never share one identifier.
Result<std::string> machine_id(std::span<const std::filesystem::path> id_files);

}  // namespace qm
