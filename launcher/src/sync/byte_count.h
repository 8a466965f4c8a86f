// Byte counts built from sizes that a server states: a sum of them stops at the largest
// count instead of wrapping round to a small number that would pass a size check.
#pragma once

#include <cstdint>
#include <limits>

namespace qm::sync {

constexpr std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    return b > kMax - a ? kMax : a + b;
}

}  // namespace qm::sync
