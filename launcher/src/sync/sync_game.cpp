/*
 * Runs the phases of a sync strictly in order and returns the error of the first one that ends
 * early, so no phase starts after one that failed.
 */
#include "sync/sync_game.h"

#include "sync/download.h"
#include "sync/install.h"
#include "sync/prepare.h"

namespace qm::sync {

EngineResult sync_game(AppState& app, const SyncJob& job, const SyncControl& control, ProgressReporter& reporter,
                       const SyncEnvironment& env) {
    const SyncRun run{app, job, control, reporter, env};
    auto prepared = prepare(run);
    if (auto* ended = std::get_if<SyncError>(&prepared)) return *ended;
    // Refers into `prepared`, which must therefore live until the last phase has returned.
    auto& plan = std::get<SyncPlan>(prepared);
    if (auto ended = download_all(run, plan)) return *ended;
    if (auto ended = begin_installing(run)) return *ended;
    return install_and_commit(run, plan);
}

}  // namespace qm::sync
