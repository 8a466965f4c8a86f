// The quick commands on the games as they are on this computer.
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "base/result.h"

namespace qm {

std::vector<InstalledGame> get_installed(AppState& state);
Result<void> uninstall_game(AppState& state, const std::string& game_id);
Result<void> open_url(const std::string& url);

}  // namespace qm
