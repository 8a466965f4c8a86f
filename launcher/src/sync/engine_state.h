// The working state of one run of the sync engine, owned by the run and shared by nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/app_state.h"
#include "sync/manifest.h"
#include "sync/progress_reporter.h"
#include "sync/sync_environment.h"
#include "sync/sync_error.h"
#include "sync/sync_job.h"
#include "sync/verified_cache.h"

namespace qm::sync {

using EngineResult = std::variant<SyncOutcome, SyncError>;

struct ReleaseFile {
    ManifestFile file;
    std::filesystem::path local;  // the game folder joined with the file's safe relative path
};

struct EngineState {
    AppState& app;
    const SyncJob& job;
    const SyncControl& control;
    ProgressReporter& reporter;
    const SyncEnvironment& env;

    std::string server;
    Manifest manifest;
    std::filesystem::path game;
    std::filesystem::path metadata;
    std::filesystem::path staging;
    std::optional<Manifest> previous;
    VerifiedCache cache;
    std::vector<ReleaseFile> check_list;
    std::vector<ReleaseFile> fetch_list;
    std::uint64_t download_total = 0;
};

}  // namespace qm::sync
