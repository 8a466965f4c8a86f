/*
 * Checks waiting for another process by its pid, against a child that still runs, one told to
 * finish and one already ended. The result carries a bool: true when the process has ended, false
 * when the limit ran out first, which counts as an answer and not as an error.
 */
#include "platform/process_end.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace qm::platform {
namespace {

using namespace std::chrono_literals;
using qm::testing::ChildProcess;

TEST(ProcessEnd, ARunningProcessIsWaitedForUntilTheLimit) {
    ChildProcess running;
    auto ended = wait_for_process_end(running.pid(), 0ms);
    ASSERT_TRUE(ended.ok()) << ended.error().message;
    EXPECT_FALSE(*ended) << "it still runs";
}

TEST(ProcessEnd, AProcessThatEndsWhileWaitedForIsSeenToEnd) {
    ChildProcess ending;
    ending.let_go();
    // The limit is only a watchdog: the wait returns as the process ends.
    auto ended = wait_for_process_end(ending.pid(), 60s);
    ASSERT_TRUE(ended.ok()) << ended.error().message;
    EXPECT_TRUE(*ended);
}

TEST(ProcessEnd, AProcessThatIsGoneHasEnded) {
    ChildProcess gone;
    gone.end();
    // With a zero limit there is no time to wait, so the end must be seen at once.
    auto ended = wait_for_process_end(gone.pid(), 0ms);
    ASSERT_TRUE(ended.ok()) << ended.error().message;
    EXPECT_TRUE(*ended);
}

}  // namespace
}  // namespace qm::platform
