/*
 * Turns progress events and outcomes into the JSON the page receives, and the enums into the fixed
 * words used in it. An event's object holds the object of its outcome, and event_payload writes
 * the finished tree as text.
 */
#include "sync/sync_progress.h"

#include <utility>

namespace qm::sync {

std::string_view phase_text(Phase phase) {
    switch (phase) {
        case Phase::Preparing: return "preparing";
        case Phase::Downloading: return "downloading";
        case Phase::Installing: return "installing";
        case Phase::Done: return "done";
        case Phase::Paused: return "paused";
        case Phase::Cancelled: return "cancelled";
        case Phase::Error: return "error";
    }
    // Reached only by a value outside the enum, such as a cast integer; running off the end of the
    // function would be undefined behaviour.
    return "error";
}

std::string_view outcome_kind_text(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Installed: return "installed";
        case OutcomeKind::Updated: return "updated";
        case OutcomeKind::Verified: return "verified";
        case OutcomeKind::Repaired: return "repaired";
    }
    return "repaired";
}

std::string_view progress_code_text(ProgressCode code) {
    switch (code) {
        case ProgressCode::SignedOut: return "signed_out";
        case ProgressCode::NotOwned: return "not_owned";
    }
    return "signed_out";
}

nlohmann::ordered_json to_json(const SyncOutcome& outcome) {
    // This JSON type keeps keys in the order they are first assigned, so moving a line below
    // changes the text.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["kind"] = outcome_kind_text(outcome.kind);
    out["version"] = outcome.version;
    out["changed"] = outcome.changed;
    out["bytes"] = outcome.bytes;
    return out;
}

nlohmann::ordered_json to_json(const SyncProgress& progress) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["gameId"] = progress.game_id;
    out["phase"] = phase_text(progress.phase);
    out["doneBytes"] = progress.done_bytes;
    out["totalBytes"] = progress.total_bytes;
    out["speedBps"] = progress.speed_bps;
    out["file"] = progress.file;
    // The string is wrapped as JSON so that nullptr becomes a JSON null. Beside a plain
    // std::string, nullptr would be converted to std::string instead.
    out["message"] = progress.message ? nlohmann::ordered_json(*progress.message) : nullptr;
    out["code"] = progress.code ? nlohmann::ordered_json(progress_code_text(*progress.code)) : nullptr;
    out["outcome"] = progress.outcome ? to_json(*progress.outcome) : nullptr;
    return out;
}

std::string event_payload(const SyncProgress& progress) {
    // A message may quote an operating-system text; bytes that are not UTF-8 become U+FFFD
    // rather than an exception on a worker thread.
    return to_json(progress).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Only the id and the phase are set; the defaults give 0 for the numbers, "" for the file and null
// for message, code and outcome.
SyncProgress cancelled_without_sync(std::string game_id) {
    SyncProgress event;
    event.game_id = std::move(game_id);
    event.phase = Phase::Cancelled;
    return event;
}

}  // namespace qm::sync
