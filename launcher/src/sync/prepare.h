// The engine's first two phases: preparing (the manifest, the folders, the metadata files,
// the scan of the game folder) and checking (hashing what the cache cannot vouch for).
#pragma once

#include <optional>

#include "sync/engine_state.h"

namespace qm::sync {

// Steps up to the manifest's validation; nothing on disk is touched.
std::optional<SyncError> fetch_and_validate_manifest(EngineState& run);
// The folders, the previous manifest, the cache, the scan and the checking.
std::optional<SyncError> prepare_and_check(EngineState& run);

}  // namespace qm::sync
