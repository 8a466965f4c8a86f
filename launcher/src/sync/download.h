// The downloading phase: every file of the fetch list into staging under its checksum,
// resumed from a partial file where one is left, up to four attempts each.
#pragma once

#include <optional>

#include "sync/sync_run.h"
#include "sync/sync_plan.h"

namespace qm::sync {

inline constexpr int kDownloadAttempts = 4;

std::optional<SyncError> download_all(const SyncRun& run, const SyncPlan& plan);

}  // namespace qm::sync
