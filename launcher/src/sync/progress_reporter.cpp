#include "sync/progress_reporter.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "sync/byte_count.h"

namespace qm::sync {

namespace {

// Toward zero; a speed that is negative or not a number reads 0, one too large the largest count.
std::uint64_t whole_bytes_per_second(double speed) {
    if (!(speed > 0)) return 0;
    // 2^64 is exact as a double; every double below it fits.
    if (speed >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(speed);
}

}  // namespace

ProgressReporter::ProgressReporter(std::string game_id, ProgressSink sink, MonotonicClock clock)
    : game_id_(std::move(game_id)), clock_(std::move(clock)), last_emit_(clock_()), sink_(std::move(sink)) {
    assert(sink_);
}

void ProgressReporter::begin_phase(Phase phase, std::uint64_t total) {
    done_ = 0;
    total_ = total;
    speed_ = 0;
    last_done_ = 0;
    last_emit_ = clock_();
    emit_progress(phase);
}

void ProgressReporter::add_progress(std::uint64_t bytes, Phase phase) {
    done_ = add_saturating(done_, bytes);
    const auto elapsed = clock_() - last_emit_;
    if (elapsed < kProgressInterval) return;

    // Only bytes that arrive over the network make a speed; checking files is not downloading.
    if (phase == Phase::Downloading) {
        const std::uint64_t delta = done_ > last_done_ ? done_ - last_done_ : 0;
        const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
        const double seconds = static_cast<double>(whole.count()) + static_cast<double>(nanos.count()) / 1e9;
        const double rate = static_cast<double>(delta) / seconds;
        speed_ = speed_ == 0 ? rate : kNewRateWeight * rate + kOldSpeedWeight * speed_;
    }
    last_emit_ = clock_();
    last_done_ = done_;
    emit_progress(phase);
}

void ProgressReporter::emit_progress(Phase phase, std::optional<std::string> message,
                                     std::optional<ProgressCode> code, std::optional<SyncOutcome> outcome) const {
    SyncProgress event;
    event.game_id = game_id_;
    event.phase = phase;
    event.done_bytes = std::min(done_, total_);
    event.total_bytes = total_;
    event.speed_bps = whole_bytes_per_second(speed_);
    event.file = file_;
    event.message = std::move(message);
    event.code = code;
    event.outcome = std::move(outcome);
    sink_(std::move(event));
}

}  // namespace qm::sync
