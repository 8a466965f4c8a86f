// The engine's last phase: the files go from staging into the game folder, the files the
// release dropped go, and the metadata files and the installed list are written. No control
// check happens here: once installing begins, the sync runs to its end.
#pragma once

#include <optional>

#include "sync/sync_run.h"
#include "sync/sync_plan.h"

namespace qm::sync {

// The last control check and the "installing" event.
std::optional<SyncError> begin_installing(const SyncRun& run);
EngineResult install_and_commit(const SyncRun& run, SyncPlan& plan);

}  // namespace qm::sync
