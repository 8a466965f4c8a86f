// What the engine takes from outside besides the application state: the clock of its
// progress throttle and the sleeper of its waits between download attempts, so that tests
// can run both in milliseconds.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "sync/progress_reporter.h"

namespace qm::sync {

using Sleeper = std::function<void(std::chrono::milliseconds)>;

struct SyncEnvironment {
    MonotonicClock clock = [] { return std::chrono::steady_clock::now(); };
    Sleeper sleep = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); };
};

}  // namespace qm::sync
