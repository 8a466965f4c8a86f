// The engine's control checks: a pause or cancel request ends the run at the next one.
#pragma once

#include <functional>
#include <optional>

#include "core/sync_control.h"
#include "sync/sync_error.h"

namespace qm::sync {

inline std::optional<SyncError> requested_stop(const SyncControl& control) {
    switch (control.request.load(std::memory_order_relaxed)) {
        case SyncRequest::Run: return std::nullopt;
        case SyncRequest::Pause: return SyncError::paused();
        case SyncRequest::Cancel: return SyncError::cancelled();
    }
    return std::nullopt;
}

// For a request: ends the wait for the server as soon as a pause or cancel is asked.
inline std::function<bool()> stop_check(const SyncControl& control) {
    return [&control] { return control.request.load(std::memory_order_relaxed) != SyncRequest::Run; };
}

}  // namespace qm::sync
