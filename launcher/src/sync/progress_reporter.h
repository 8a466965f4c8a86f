// The progress state of one sync. The engine drives it; events leave through a sink, so the
// engine never knows about windows, and the clock is handed in, so the throttle can be
// tested without waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "sync/sync_progress.h"

namespace qm::sync {

using ProgressSink = std::function<void(SyncProgress)>;
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// At most one throttled event per interval; phase starts and direct emits are not throttled.
inline constexpr std::chrono::milliseconds kProgressInterval{200};
// The smoothed speed: an exponential average over the intervals between events.
inline constexpr double kNewRateWeight = 0.3;
inline constexpr double kOldSpeedWeight = 0.7;

class ProgressReporter {
public:
    ProgressReporter(std::string game_id, ProgressSink sink,
                     MonotonicClock clock = [] { return std::chrono::steady_clock::now(); });

    // Starts a phase with its expected total and sends its first event at once.
    void begin_phase(Phase phase, std::uint64_t total);
    // Counts bytes done; sends an event only when the last one is at least an interval old.
    void add_progress(std::uint64_t bytes, Phase phase);
    // Sends the reporter's state as it stands, with the given extras; changes nothing.
    void emit_progress(Phase phase, std::optional<std::string> message = std::nullopt,
                       std::optional<ProgressCode> code = std::nullopt,
                       std::optional<SyncOutcome> outcome = std::nullopt) const;

    const std::string& file() const { return file_; }
    void set_file(std::string file) { file_ = std::move(file); }

    std::uint64_t done() const { return done_; }
    std::uint64_t total() const { return total_; }
    // For bytes that did not arrive now (skipped or already staged files, a resumed or
    // restarted download, the finished sync): they never count toward the speed.
    void set_done_uncounted(std::uint64_t done) {
        done_ = done;
        last_done_ = done;
    }

    double speed() const { return speed_; }
    void set_speed(double bytes_per_second) { speed_ = bytes_per_second; }

private:
    std::string game_id_;
    std::string file_;
    MonotonicClock clock_;
    std::chrono::steady_clock::time_point last_emit_;
    ProgressSink sink_;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
    double speed_ = 0;
    std::uint64_t last_done_ = 0;
};

}  // namespace qm::sync
