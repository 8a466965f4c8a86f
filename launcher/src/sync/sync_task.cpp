#include "sync/sync_task.h"

#include <cstdint>
#include <utility>

#include "core/game_folder.h"
#include "core/game_id.h"
#include "core/session_token.h"
#include "core/worker_pool.h"
#include "platform/file_names.h"
#include "platform/file_status.h"
#include "platform/remove_tree.h"
#include "sync/folder_ownership.h"
#include "sync/metadata_paths.h"
#include "sync/success_sentence.h"
#include "sync/sync_game.h"

namespace qm::sync {

namespace {

constexpr std::string_view kEventName = "sync-progress";

ProgressSink sink_for(EmitEvent emit) {
    return [emit = std::move(emit)](SyncProgress progress) {
        try {
            emit(kEventName, to_json(progress));
        } catch (...) {
            // An event that cannot be sent never changes the sync.
        }
    };
}

struct TaskInputs {
    std::shared_ptr<AppState> app;
    EmitEvent emit;
    SyncJob job;
    std::shared_ptr<SyncControl> control;
    SyncEnvironment env;
};

// What the user reads when the engine or the task fails in a way it has no sentence for, such
// as memory running out.
constexpr std::string_view kUnexpectedFailure = "The download stopped on an unexpected error. Try again.";

// Removes the game's entry unless it is no longer this sync's: a new sync of the game may
// have registered once the entry was gone.
void unregister(AppState& app, const std::string& game_id, const std::shared_ptr<SyncControl>& control) {
    app.active_syncs.with([&](auto& syncs) {
        if (auto it = syncs.find(game_id); it != syncs.end() && it->second == control) syncs.erase(it);
    });
}

EngineResult run_engine(AppState& app, const SyncJob& job, const SyncControl& control, ProgressReporter& reporter,
                        const SyncEnvironment& env) {
    try {
        // The engine's state lives only inside this call, so it is released when it returns.
        return sync_game(app, job, control, reporter, env);
    } catch (...) {
        return SyncError::failed(std::string(kUnexpectedFailure));
    }
}

void finish_sync_task(TaskInputs& in) {
    const SyncJob& job = in.job;
    ProgressReporter reporter(job.game_id, sink_for(in.emit), in.env.clock);
    EngineResult result = run_engine(*in.app, job, *in.control, reporter, in.env);

    // A cancelled download is gone before the game leaves the registry, so a new sync of the
    // game cannot start while its folder is still being deleted.
    const auto* error = std::get_if<SyncError>(&result);
    if (error && error->kind == SyncError::Kind::Cancelled) discard_cancelled_download(*in.app, job.game_id);
    unregister(*in.app, job.game_id, in.control);

    reporter.set_speed(0);
    if (const auto* outcome = std::get_if<SyncOutcome>(&result)) {
        reporter.set_done_uncounted(reporter.total());
        reporter.emit_progress(Phase::Done, success_sentence(job.title, *outcome), std::nullopt, *outcome);
        return;
    }
    switch (error->kind) {
        case SyncError::Kind::Paused: reporter.emit_progress(Phase::Paused); break;
        case SyncError::Kind::Cancelled: reporter.emit_progress(Phase::Cancelled); break;
        case SyncError::Kind::SignedOut:
            reporter.emit_progress(Phase::Error, "Your session has ended. Sign in again to download.",
                                   ProgressCode::SignedOut);
            break;
        case SyncError::Kind::NotOwned:
            reporter.emit_progress(Phase::Error, "You don't own this game yet. Buy it to download it.",
                                   ProgressCode::NotOwned);
            break;
        case SyncError::Kind::Failed: reporter.emit_progress(Phase::Error, error->sentence); break;
    }
}

// No exception leaves the task: on a worker thread of the runtime it would end the process.
// Whatever fails around the engine still unregisters the game and ends the sync with an error.
void run_sync_task(TaskInputs in) {
    try {
        finish_sync_task(in);
    } catch (...) {
        try {
            unregister(*in.app, in.job.game_id, in.control);
            SyncProgress last;
            last.game_id = in.job.game_id;
            last.phase = Phase::Error;
            last.message = std::string(kUnexpectedFailure);
            sink_for(in.emit)(std::move(last));
        } catch (...) {
        }
    }
}

void request(AppState& app, const std::string& game_id, SyncRequest what, bool& found) {
    app.active_syncs.with([&](auto& syncs) {
        auto it = syncs.find(game_id);
        found = it != syncs.end();
        if (found) it->second->request.exchange(what);
    });
}

}  // namespace

void discard_cancelled_download(AppState& app, const std::string& game_id) {
    if (!is_valid_game_id(game_id)) return;
    const auto game = game_folder(app, game_id);
    // A sync never writes to such a folder, and what stands there is not its to clear.
    if (unusable_game_folder(game)) return;
    const bool installed = app.installed_games.with([&](const InstalledGames& games) { return games.contains(game_id); });
    if (installed) {
        (void)remove_tree_no_follow(game, staging_below_game());
        return;
    }
    if (launcher_created_folder(game)) {
        (void)remove_game_folder(game);
        return;
    }
    // The folder was there before the launcher: only its metadata goes, and the folder
    // itself only if nothing else is left in it.
    const auto metadata = link_status(metadata_folder(game));
    if (!metadata || metadata->type != FileType::Folder) return;
    (void)remove_tree_no_follow(game, kMetadataFolderName);
    (void)remove_empty_folder(game);
}

Result<void> SyncCommands::start_sync(std::shared_ptr<AppState> app, EmitEvent emit, SyncJob job) const {
    if (!is_valid_game_id(job.game_id)) return make_error("Invalid game id");
    job.token = usable_token(job.token);
    auto control = std::make_shared<SyncControl>();
    const bool added = app->active_syncs.with([&](auto& syncs) { return syncs.try_emplace(job.game_id, control).second; });
    if (!added) return make_error("This game is already downloading");
    spawn_task([in = TaskInputs{std::move(app), std::move(emit), std::move(job), std::move(control), env_}]() mutable {
        run_sync_task(std::move(in));
    });
    return {};
}

Result<void> SyncCommands::pause_sync(AppState& app, const std::string& game_id) const {
    bool found = false;
    request(app, game_id, SyncRequest::Pause, found);
    return {};
}

Result<void> SyncCommands::cancel_sync(std::shared_ptr<AppState> app, EmitEvent emit, const std::string& game_id) const {
    bool found = false;
    request(*app, game_id, SyncRequest::Cancel, found);
    if (found) return {};
    discard_cancelled_download(*app, game_id);
    sink_for(std::move(emit))(cancelled_without_sync(game_id));
    return {};
}

}  // namespace qm::sync
