// The engine's first two phases: preparing (the manifest, the folders, the metadata files,
// the scan of the game folder) and checking (hashing what the cache cannot vouch for).
#pragma once

#include <variant>

#include "sync/sync_error.h"
#include "sync/sync_plan.h"
#include "sync/sync_run.h"

namespace qm::sync {

// The plan the later phases work from. Nothing on disk is touched before the manifest is
// found valid.
std::variant<SyncPlan, SyncError> prepare(const SyncRun& run);

}  // namespace qm::sync
