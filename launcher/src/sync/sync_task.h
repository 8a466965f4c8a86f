// A sync from its start command to its one final event, and the two commands that steer it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_state.h"
#include "base/result.h"
#include "sync/sync_environment.h"
#include "sync/sync_job.h"

namespace qm::sync {

// Sends one event to the page; callable from any thread.
using EmitEvent = std::function<void(std::string_view event, const nlohmann::ordered_json& payload)>;

// The bodies of start_sync, pause_sync and cancel_sync; every sync they start uses `env`.
class SyncCommands {
public:
    explicit SyncCommands(SyncEnvironment env = {}) : env_(std::move(env)) {}

    // The job's token as the page sent it; one that is empty or only white space counts as none.
    Result<void> start_sync(std::shared_ptr<AppState> app, EmitEvent emit, SyncJob job) const;
    Result<void> pause_sync(AppState& app, const std::string& game_id) const;
    Result<void> cancel_sync(std::shared_ptr<AppState> app, EmitEvent emit, const std::string& game_id) const;

private:
    SyncEnvironment env_;
};

inline SyncCommands commands(SyncEnvironment env = {}) { return SyncCommands(std::move(env)); }

// Removes what a cancelled sync leaves: the staging folder of an installed game; for a game
// not installed, the game folder when the launcher made it, else only the launcher's own
// metadata folder. Errors are ignored.
void discard_cancelled_download(AppState& app, const std::string& game_id);

}  // namespace qm::sync
