#pragma once

#include <cstdint>
#include <string>

namespace qm::sync {

// A byte count for a sentence: "1023 B", "1.5 KB", "2.0 GB"; binary steps of 1024 up to TB,
// one decimal, an exact tie rounded to the even digit.
std::string size_text(std::uint64_t bytes);

}  // namespace qm::sync
