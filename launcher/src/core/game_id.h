#pragma once

#include <string_view>

namespace qm {

// A game id becomes a folder name and a part of request addresses, so it is held to
// 1 to 64 bytes of a-z, 0-9 and '-'.
bool is_valid_game_id(std::string_view id);

}  // namespace qm
