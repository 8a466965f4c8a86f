#include "sync/sync_game.h"

#include "sync/byte_count.h"
#include "sync/download.h"
#include "sync/install.h"
#include "sync/prepare.h"

namespace qm::sync {

EngineResult sync_game(AppState& app, const SyncJob& job, const SyncControl& control, ProgressReporter& reporter,
                       const SyncEnvironment& env) {
    EngineState run{app, job, control, reporter, env, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0};
    if (auto ended = fetch_and_validate_manifest(run)) return *ended;
    if (auto ended = prepare_and_check(run)) return *ended;
    for (const std::size_t index : run.fetch_list)
        run.download_total = add_saturating(run.download_total, run.file(index).size);
    if (auto ended = download_all(run)) return *ended;
    if (auto ended = begin_installing(run)) return *ended;
    return install_and_commit(run);
}

}  // namespace qm::sync
