/*
 * Drives a ProgressReporter with a clock the tests move by hand and a sink that records its
 * events, so throttling and speed are checked to the nanosecond without sleeping. A test usually
 * opens a phase, advances the clock, adds bytes and then reads the newest event beside the
 * reporter's own counters. Throttle, byte count and speed live in the reporter and carry over from
 * call to call, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "fake_clock.h"
#include "sync/progress_reporter.h"

namespace qm::sync {
namespace {

using namespace std::chrono_literals;
using testing::FakeClock;
using testing::RecordingSink;

constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();

class ProgressReporterTest : public ::testing::Test {
protected:
    FakeClock clock;
    RecordingSink sink;
    // Must stay below clock and sink: members are built in declaration order, and this initialiser
    // calls both.
    ProgressReporter reporter{"moss", sink.sink(), clock.reader()};

    // Needs at least one recorded event, since back() on an empty sequence is undefined. After a
    // throttled call it still gives the event before it.
    const SyncProgress& last() const { return sink.events.back(); }
};

TEST_F(ProgressReporterTest, ThrottlesEventsTo200MsFromTheLastOne) {
    reporter.begin_phase(Phase::Preparing, 1000);
    ASSERT_EQ(sink.events.size(), 1u) << "a phase announces itself at once";
    EXPECT_EQ(last().done_bytes, 0u);
    EXPECT_EQ(last().total_bytes, 1000u);

    // The rows run on one reporter and add up. The first four waits make 0 + 199 ms + 999,999 ns +
    // 1 ns = 200 ms, and their 4 x 10 bytes leave as 40. The next three make 150 + 49 + 1 = 200 ms
    // and bring the count to 50.
    const struct {
        std::chrono::nanoseconds after;
        std::uint64_t bytes;
        bool emits;
        std::uint64_t done_sent;  // when it emits
        const char* why;
    } steps[] = {
        {0ms, 10, false, 0, "right after the phase began"},
        {199ms, 10, false, 0, "199 ms is inside the 200 ms throttle"},
        {999'999ns, 10, false, 0, "one nanosecond short of 200 ms"},
        {1ns, 10, true, 40, "200 ms after the phase began; withheld bytes ride along"},
        {150ms, 5, false, 0, "the throttle counts from the last event, not the phase start"},
        {49ms, 5, false, 0, "199 ms after the last event"},
        {1ms, 0, true, 50, "due again: the call sends what was withheld"},
        {10s, 100, true, 150, "a long pause sends at once"},
    };
    for (const auto& step : steps) {
        const auto before = sink.events.size();
        clock.advance(step.after);
        reporter.add_progress(step.bytes, Phase::Preparing);
        // Stops the test at the first wrong row, because a missed or extra event would shift the
        // throttle for the rows after it.
        ASSERT_EQ(sink.events.size(), before + (step.emits ? 1 : 0)) << step.why;
        if (step.emits) {
            EXPECT_EQ(last().done_bytes, step.done_sent) << step.why;
            EXPECT_EQ(last().phase, Phase::Preparing) << step.why;
        }
    }
}

TEST_F(ProgressReporterTest, ThrottleStartsWhenTheReporterIsBuilt) {
    // No phase is begun here, so the 199 + 1 ms count from the reporter's construction.
    clock.advance(199ms);
    reporter.add_progress(5, Phase::Preparing);
    EXPECT_TRUE(sink.events.empty());
    clock.advance(1ms);
    reporter.add_progress(5, Phase::Preparing);
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(ProgressReporterTest, WithheldBytesAppearInTheNextEventUntilTheNextPhase) {
    reporter.begin_phase(Phase::Downloading, 100);
    clock.advance(50ms);
    reporter.add_progress(10, Phase::Downloading);
    clock.advance(50ms);
    reporter.add_progress(20, Phase::Downloading);
    ASSERT_EQ(sink.events.size(), 1u) << "both calls fall inside the throttle";

    // Just 100 ms have passed since the phase's event, yet this one goes out: emit_progress does
    // not wait for the throttle. Naming another phase here leaves the 10 + 20 bytes counted.
    reporter.emit_progress(Phase::Installing);
    EXPECT_EQ(last().done_bytes, 30u) << "the installing event shows them";

    reporter.begin_phase(Phase::Preparing, 50);
    EXPECT_EQ(last().done_bytes, 0u) << "a new phase starts its count afresh";
    EXPECT_EQ(reporter.done(), 0u);
}

TEST_F(ProgressReporterTest, SpeedTakesTheFirstRateThenBlendsNewRatesThreeToSeven) {
    reporter.begin_phase(Phase::Downloading, 1'000'000'000);
    // 1000 bytes in 0.5 s is 2000. Then 1000 in 0.25 s is 4000, and 1200 + 1400 = 2600. The 5000
    // withheld bytes are measured over 100 + 100 ms as 25000, and 7500 + 1820 = 9320. The idle
    // second is a rate of 0, which leaves 6524.
    const struct {
        std::chrono::nanoseconds after;
        std::uint64_t bytes;
        double speed;
        const char* why;
    } steps[] = {
        {500ms, 1000, 2000, "the first measured rate is taken unchanged"},
        {250ms, 1000, 0.3 * 4000 + 0.7 * 2000, "a rate of 4000 blends 0.3 new to 0.7 old"},
        {100ms, 5000, 0.3 * 4000 + 0.7 * 2000, "inside the throttle nothing is measured"},
        {100ms, 0, 0.3 * 25000 + 0.7 * 2600, "withheld bytes count over the whole 200 ms"},
        {1s, 0, 0.7 * 9320, "a second with nothing new pulls the speed down"},
    };
    for (const auto& step : steps) {
        clock.advance(step.after);
        reporter.add_progress(step.bytes, Phase::Downloading);
        EXPECT_DOUBLE_EQ(reporter.speed(), step.speed) << step.why;
        // The event carries whole bytes cut toward zero, so a double a hair below 2600 may be sent
        // as 2599; hence the tolerance of 1. In the throttled row this reads the earlier event,
        // whose speed still holds.
        EXPECT_NEAR(static_cast<double>(last().speed_bps), step.speed, 1.0) << step.why;
    }
}

TEST_F(ProgressReporterTest, OnlyDownloadingMovesTheSpeedAndEachPhaseResetsIt) {
    reporter.begin_phase(Phase::Preparing, 10'000);
    clock.advance(500ms);
    reporter.add_progress(1000, Phase::Preparing);
    EXPECT_EQ(reporter.speed(), 0) << "hashing files is no download";
    EXPECT_EQ(last().speed_bps, 0u);

    // The 2000 expected below is 1000 bytes over 0.5 s taken as a first rate; a zero kept from
    // Preparing would have blended it down to 600.
    reporter.begin_phase(Phase::Downloading, 10'000);
    clock.advance(500ms);
    reporter.add_progress(1000, Phase::Downloading);
    EXPECT_EQ(last().speed_bps, 2000u);

    reporter.emit_progress(Phase::Installing);
    EXPECT_EQ(last().speed_bps, 2000u) << "installing shows the last download speed";

    reporter.begin_phase(Phase::Preparing, 10'000);
    EXPECT_EQ(last().speed_bps, 0u) << "a phase starts with no speed";
}

TEST_F(ProgressReporterTest, UncountedBytesNeverMakeSpeed) {
    reporter.begin_phase(Phase::Downloading, 1'000'000);
    // Sets the count without feeding the rate. Counting the 4000 as well would give 5000 bytes in
    // 0.5 s, a speed of 10000.
    reporter.set_done_uncounted(4000);  // a resumed partial file
    clock.advance(500ms);
    reporter.add_progress(1000, Phase::Downloading);
    EXPECT_EQ(last().done_bytes, 5000u);
    EXPECT_DOUBLE_EQ(reporter.speed(), 2000) << "only the 1000 bytes that arrived count";

    // Replaces the 5000 rather than adding to it. A rate taken from the difference of counts would
    // see 1500 - 5000; the 500 new bytes over 0.5 s give 1000 instead, blended to 1700.
    reporter.set_done_uncounted(1000);  // a restart from the beginning
    clock.advance(500ms);
    reporter.add_progress(500, Phase::Downloading);
    EXPECT_DOUBLE_EQ(reporter.speed(), 0.3 * 1000 + 0.7 * 2000) << "taking bytes back is not a negative rate";
}

TEST_F(ProgressReporterTest, DoneIsCappedAtTheTotalInEventsOnly) {
    reporter.begin_phase(Phase::Preparing, 0);
    EXPECT_EQ(last().done_bytes, 0u);
    EXPECT_EQ(last().total_bytes, 0u);

    reporter.begin_phase(Phase::Preparing, 100);
    clock.advance(200ms);
    reporter.add_progress(150, Phase::Preparing);  // the file grew after the scan
    EXPECT_EQ(last().done_bytes, 100u);
    EXPECT_EQ(last().total_bytes, 100u);
    EXPECT_EQ(reporter.done(), 150u) << "the count itself is kept";
}

TEST_F(ProgressReporterTest, DoneSaturatesInsteadOfWrapping) {
    reporter.begin_phase(Phase::Downloading, kMax);
    reporter.set_done_uncounted(kMax - 5);
    clock.advance(200ms);
    // Plain 64-bit addition would wrap to 4 here.
    reporter.add_progress(10, Phase::Downloading);
    EXPECT_EQ(reporter.done(), kMax);
    EXPECT_EQ(last().done_bytes, kMax);
}

TEST_F(ProgressReporterTest, SpeedIsSentAsWholeBytesTowardZero) {
    // Converting a double outside the integer's range is undefined in C++, so the edges need their
    // own answers. kMax itself has no exact double: its neighbours are 2^64 - 2048, which still
    // fits, and 2^64, which does not.
    const struct {
        double speed;
        std::uint64_t sent;
        const char* why;
    } cases[] = {
        {1234.9, 1234, "truncated, not rounded"},
        {0.99, 0, "below one byte a second"},
        {-5, 0, "a negative speed"},
        {std::nan(""), 0, "not a number"},
        {18446744073709549568.0, 18446744073709549568u, "the largest double below 2^64 fits"},
        {18446744073709551616.0, kMax, "2^64 is one too many"},
        {1e300, kMax, "far too large"},
        {std::numeric_limits<double>::infinity(), kMax, "infinite"},
    };
    for (const auto& c : cases) {
        reporter.set_speed(c.speed);
        reporter.emit_progress(Phase::Downloading);
        EXPECT_EQ(last().speed_bps, c.sent) << c.why;
    }
}

TEST_F(ProgressReporterTest, EmitSendsTheStateWithItsExtrasAndChangesNothing) {
    reporter.emit_progress(Phase::Preparing);
    EXPECT_EQ(last(), (SyncProgress{"moss", Phase::Preparing, 0, 0, 0, "", {}, {}, {}}))
        << "the engine's very first event carries the initial zeros";

    reporter.begin_phase(Phase::Downloading, 100);
    reporter.set_file("data/a.pak");
    clock.advance(200ms);
    reporter.add_progress(40, Phase::Downloading);
    EXPECT_EQ(last().file, "data/a.pak");
    EXPECT_EQ(last().message, std::nullopt) << "running events carry no message";
    EXPECT_EQ(last().code, std::nullopt) << "and no code";

    // The 40 bytes over 200 ms left a speed of 200; clearing it gives the whole-event comparison
    // below a plain 0.
    reporter.set_speed(0);
    const SyncOutcome outcome{OutcomeKind::Updated, "1.3", 2, 40};
    reporter.emit_progress(Phase::Done, "Moss is updated.", std::nullopt, outcome);
    EXPECT_EQ(last(), (SyncProgress{"moss", Phase::Done, 40, 100, 0, "data/a.pak", "Moss is updated.", {}, outcome}));
    reporter.emit_progress(Phase::Error, "Your session has ended.", ProgressCode::SignedOut);
    EXPECT_EQ(last().code, ProgressCode::SignedOut);
    EXPECT_EQ(reporter.done(), 40u);
    EXPECT_EQ(reporter.total(), 100u);
}

}  // namespace
}  // namespace qm::sync
