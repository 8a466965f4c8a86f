// Fails a test that hangs instead of letting it block the whole run: past the limit the
// watchdog names the test and aborts the process.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace qm::testing {

// Far beyond the slowest test on a machine busy with two processes a core: only a test that
// will never end meets it. Waits inside tests that give up on their own use it too.
inline constexpr std::chrono::seconds kStuckAfter{300};

class Watchdog {
public:
    explicit Watchdog(std::string what)
        : thread_([this, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              if (!released_.wait_for(lock, kStuckAfter, [this] { return done_; })) {
                  std::fprintf(stderr, "watchdog: %s still running after %lld s; aborting\n", what.c_str(),
                               static_cast<long long>(kStuckAfter.count()));
                  std::abort();
              }
          }) {}

    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_one();
        thread_.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    std::thread thread_;  // last: it starts once the members it uses exist
};

}  // namespace qm::testing
