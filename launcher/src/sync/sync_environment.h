// What the engine takes from outside besides the application state: the clock of its
// progress throttle, the sleeper of its waits between download attempts and the time limit
// of the manifest's exchange, so that tests can run them in milliseconds or set them aside.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "sync/progress_reporter.h"

namespace qm::sync {

// Asked during a wait: true ends it.
using StopAsked = std::function<bool()>;
// Waits for the time given, or until `stop` answers true.
using Sleeper = std::function<void(std::chrono::milliseconds, const StopAsked& stop)>;

// A pause or cancel stops a wait within this, as it stops everything else within a second.
inline constexpr std::chrono::milliseconds kStopSlice{100};

inline void sleep_unless_stopped(std::chrono::milliseconds wait, const StopAsked& stop) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!stop()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kStopSlice, end - now));
    }
}

struct SyncEnvironment {
    MonotonicClock clock = [] { return std::chrono::steady_clock::now(); };
    Sleeper sleep = sleep_unless_stopped;
    std::chrono::milliseconds manifest_limit = std::chrono::seconds(30);
};

}  // namespace qm::sync
