// The sync commands' bodies live with the sync engine, which builds on this library, so the
// process entry hands them to the dispatcher before the shell starts. Until then the
// dispatcher answers that the commands are not available.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lib/app_state.h"
#include "platform/result.h"

namespace qm {

// Sends one event to the page; callable from any thread.
using EmitEvent = std::function<void(std::string_view event, const nlohmann::ordered_json& payload)>;

struct SyncStartArgs {
    std::string game_id;
    std::string title;
    std::optional<std::string> token;
    std::optional<bool> verify;
};

struct SyncCommands {
    std::function<Result<void>(std::shared_ptr<AppState>, EmitEvent, SyncStartArgs)> start_sync;
    std::function<Result<void>(AppState&, const std::string& game_id)> pause_sync;
    std::function<Result<void>(std::shared_ptr<AppState>, EmitEvent, const std::string& game_id)> cancel_sync;
};

void install_sync_commands(SyncCommands commands);
const SyncCommands& installed_sync_commands();

}  // namespace qm
