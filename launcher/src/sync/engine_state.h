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
#include "sync/release_path.h"
#include "sync/sync_environment.h"
#include "sync/sync_error.h"
#include "sync/sync_job.h"
#include "sync/verified_cache.h"

namespace qm::sync {

using EngineResult = std::variant<SyncOutcome, SyncError>;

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
    // Files of the new release by their place in manifest.files: a release may list hundreds of
    // thousands, and a copy of each record with its path would cost more than all else kept.
    std::vector<std::size_t> check_list;
    std::vector<std::size_t> fetch_list;
    std::uint64_t download_total = 0;

    const ManifestFile& file(std::size_t index) const { return manifest.files[index]; }
    // The game folder joined with the file's safe relative path, made when it is needed.
    std::filesystem::path local(std::size_t index) const { return release_file_path(game, manifest.files[index].path); }
};

}  // namespace qm::sync
