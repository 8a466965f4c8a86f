// A monotonic clock that moves only when a test moves it, and a sink that keeps every event.
#pragma once

#include <chrono>
#include <vector>

#include "sync/progress_reporter.h"

namespace qm::sync::testing {

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    MonotonicClock reader() {
        return [this] { return now; };
    }
    void advance(std::chrono::nanoseconds by) { now += by; }
};

struct RecordingSink {
    std::vector<SyncProgress> events;
    ProgressSink sink() {
        return [this](SyncProgress event) { events.push_back(std::move(event)); };
    }
};

}  // namespace qm::sync::testing
