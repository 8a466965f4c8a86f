/*
 * Tests an id byte by byte with plain range comparisons, so no locale plays a part.
 */
#include "core/game_id.h"

#include <algorithm>

namespace qm {

bool is_valid_game_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    return std::ranges::all_of(id, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace qm
