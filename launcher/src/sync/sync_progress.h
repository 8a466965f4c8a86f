// The payload of the sync-progress event, and the outcome of a successful sync.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qm::sync {

enum class Phase {
    Preparing,    // while the engine runs ...
    Downloading,
    Installing,
    Done,         // ... and the one final event of a sync
    Paused,
    Cancelled,
    Error,
};
std::string_view phase_text(Phase phase);

enum class OutcomeKind { Installed, Updated, Verified, Repaired };
std::string_view outcome_kind_text(OutcomeKind kind);

struct SyncOutcome {
    OutcomeKind kind = OutcomeKind::Installed;
    std::string version;       // the release now installed
    std::uint64_t changed = 0;  // files fetched in this sync
    std::uint64_t bytes = 0;    // their total size

    bool operator==(const SyncOutcome&) const = default;
};

// Tells the page to sign the user out, or to show its not-owned notice.
enum class ProgressCode { SignedOut, NotOwned };
std::string_view progress_code_text(ProgressCode code);

struct SyncProgress {
    std::string game_id;
    Phase phase = Phase::Preparing;
    std::uint64_t done_bytes = 0;  // never above total_bytes
    std::uint64_t total_bytes = 0;
    std::uint64_t speed_bps = 0;
    std::string file;                    // the file being checked or fetched, "" when none
    std::optional<std::string> message;  // final events only
    std::optional<ProgressCode> code;
    std::optional<SyncOutcome> outcome;  // the final "done" event only

    bool operator==(const SyncProgress&) const = default;
};

// Keys in this order: kind, version, changed, bytes.
nlohmann::ordered_json to_json(const SyncOutcome& outcome);
// Keys in this order: gameId, phase, doneBytes, totalBytes, speedBps, file, message, code,
// outcome; an absent value is null.
nlohmann::ordered_json to_json(const SyncProgress& progress);
// The compact JSON text of an event, as the page receives it.
std::string event_payload(const SyncProgress& progress);

// What a cancel sends itself when no sync of the game runs: zeros and no file.
SyncProgress cancelled_without_sync(std::string game_id);

}  // namespace qm::sync
