// The sync engine: one run brings a game folder to the release the server names, for an
// install, an update, a verify or a repair alike.
#pragma once

#include "sync/sync_run.h"

namespace qm::sync {

// Sends every progress event of the sync but the final one; leaves the reporter as its last
// step left it.
EngineResult sync_game(AppState& app, const SyncJob& job, const SyncControl& control, ProgressReporter& reporter,
                       const SyncEnvironment& env);

}  // namespace qm::sync
