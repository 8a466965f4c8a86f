#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/http/http_client.h"
#include "core/installed_game.h"
#include "core/settings.h"
#include "core/sync_control.h"

namespace qm {

// A value behind its own mutex. Holders copy, look up or change it in memory only: no file
// work, no network wait and no second guarded value while the mutex is held.
template <typename T>
class Guarded {
public:
    template <typename F>
    auto with(F&& f) {
        std::lock_guard lock(mutex_);
        return f(value_);
    }
    T copy() {
        std::lock_guard lock(mutex_);
        return value_;
    }

private:
    std::mutex mutex_;
    T value_{};
};

// The one application state of the native side, built by setup_app and shared with every
// command through the shell.
struct AppState {
    std::filesystem::path data_dir;  // holds settings.json and installed.json
    std::optional<http::HttpClient> http_client;  // set once by setup; copies share connections
    Guarded<Settings> settings;
    Guarded<InstalledGames> installed_games;
    Guarded<std::unordered_map<std::string, std::shared_ptr<SyncControl>>> active_syncs;

    // installed.json could not be read at start: it is moved aside before the first save
    // replaces it, so that a damaged file never costs the user their records.
    std::atomic<bool> installed_file_unreadable{false};
};

}  // namespace qm
