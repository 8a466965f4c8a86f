// Bytes from the operating system's random source.
#pragma once

#include <cstddef>
#include <span>

#include "base/result.h"

namespace qm::platform {

// Fills the whole buffer or fails; never hands out partly random bytes.
Result<void> fill_random(std::span<std::byte> buffer);

}  // namespace qm::platform
