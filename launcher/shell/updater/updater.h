// The self-update facility without its window: read the feed, offer only a strictly newer
// release, download it within a size cap, check its signature over exactly the bytes received,
// and only then put it in place of the running executable.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "shell/updater/minisign.h"
#include "shell/updater/semver.h"
#include "shell/updater/update_feed.h"
#include "shell/updater/update_transport.h"

namespace qm::shell {

struct UpdateLimits {
    std::size_t feed_bytes = 1 << 20;
    // Several times the launcher's size; the download is held in memory until it is checked.
    std::size_t download_bytes = std::size_t{256} << 20;
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    MinisignKey key;
    SemVer current;
    std::filesystem::path executable;  // what an install replaces
    std::string platform{kUpdatePlatform};
    UpdateLimits limits{};
};

// From the configuration's "updater" object: `endpoints` (https addresses) and `pubkey` (the
// Base64 of a minisign public-key file). `windows` is kept in the configuration and unused here.
Result<UpdaterSettings> read_updater_settings(const nlohmann::json& config, std::string_view current_version,
                                              std::filesystem::path executable);

// None when the feed offers nothing newer than the running version.
Result<std::optional<UpdateRelease>> check_for_update(const UpdaterSettings& settings, const UpdateFetch& fetch,
                                                      std::chrono::milliseconds timeout);

enum class DownloadStage { Started, Progress, Finished };
struct DownloadEvent {
    DownloadStage stage;
    // Started: the announced size, when there is one. Progress: the bytes of this piece.
    std::optional<std::uint64_t> length;
};
using DownloadProgress = std::function<void(const DownloadEvent&)>;

// Reports Started, a Progress for every piece and Finished once every byte is in; then checks
// the signature and replaces the executable.
Result<void> download_and_install(const UpdaterSettings& settings, const UpdateFetch& fetch,
                                  const UpdateRelease& release, const DownloadProgress& progress);

}  // namespace qm::shell
