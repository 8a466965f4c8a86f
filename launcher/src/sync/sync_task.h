// A sync from its start command to its one final event, and the two commands that steer it.
#pragma once

#include <memory>
#include <string>

#include "lib/sync_commands.h"
#include "sync/sync_environment.h"

namespace qm::sync {

// The command bodies for the dispatcher; every sync they start uses `env`.
SyncCommands commands(SyncEnvironment env = {});

// Removes what a cancelled sync leaves: the staging folder of an installed game; for a game
// not installed, the game folder when the launcher made it, else only the launcher's own
// metadata folder. Errors are ignored.
void discard_cancelled_download(AppState& app, const std::string& game_id);

}  // namespace qm::sync
