// What one run of the sync engine is given: the same for every phase, changed by none.
#pragma once

#include <variant>

#include "core/app_state.h"
#include "sync/progress_reporter.h"
#include "sync/sync_environment.h"
#include "sync/sync_error.h"
#include "sync/sync_job.h"

namespace qm::sync {

using EngineResult = std::variant<SyncOutcome, SyncError>;

struct SyncRun {
    AppState& app;
    const SyncJob& job;
    const SyncControl& control;
    ProgressReporter& reporter;
    const SyncEnvironment& env;
};

}  // namespace qm::sync
