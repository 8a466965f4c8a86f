#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/build_settings.h"
#include "core/app_state.h"
#include "base/result.h"
#include "shell/shell.h"

namespace qm {

// The shell's setup hook: builds the AppState once, on the main thread, before any command
// is served, and registers it with the shell. `server_url` is the API server the launcher
// runs against, whatever settings.json holds.
Result<void> setup_app(shell::AppHandle& app, const std::string& server_url);

// The state from the application-data folder: creates the folder, reads both files (a
// missing or damaged file gives defaults without a word) and writes nothing. The profile
// folder is asked for only when the settings name no install folder.
Result<std::shared_ptr<AppState>> load_app_state(const std::filesystem::path& data_dir,
                                                 const std::function<Result<std::filesystem::path>()>& home_dir,
                                                 std::string server_url = std::string(kBuiltInServerUrl));

}  // namespace qm
