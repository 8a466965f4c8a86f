/*
 * Checks that a Responder gives its sink one answer in each case tried: dropped, moved to another
 * thread, or handed text that needs cleaning up. Each test keeps its own pointer to the
 * RecordingSink, so the answer can still be read after the responder is gone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/recording_sink.h"

namespace qm::shell {
namespace {

using qm::testing::rejected;
using qm::testing::resolved;

TEST(Responder, DroppedWithoutAnswerRejectsSoThePagePromiseSettles) {
    auto sink = std::make_shared<qm::testing::RecordingSink>();
    { Responder responder(sink); }
    EXPECT_EQ(sink->count(), 1);
    EXPECT_FALSE(sink->answer()->ok);
}

TEST(Responder, MovedResponderAnswersOnceFromAnotherThread) {
    auto sink = std::make_shared<qm::testing::RecordingSink>();
    Responder responder(sink);
    std::thread worker([moved = std::move(responder)]() mutable { moved.resolve({{"seq", 1}}); });
    // Joining first makes sure the worker's answer is recorded before the sink is read.
    worker.join();
    EXPECT_EQ(sink->count(), 1) << "the moved-from responder must not answer as well";
    EXPECT_EQ(sink->answer(), resolved(R"({"seq":1})"));
}

TEST(Responder, RejectionIsOneLine) {
    auto sink = std::make_shared<qm::testing::RecordingSink>();
    Responder(sink).reject("Cannot write settings.json:\nPermission denied\r\n");
    // Each line-break character becomes one space, so the closing CR LF leaves two spaces at the
    // end.
    EXPECT_EQ(sink->answer(), rejected("Cannot write settings.json: Permission denied  "));
}

TEST(Responder, TextThatIsNotUtf8StillAnswers) {
    auto sink = std::make_shared<qm::testing::RecordingSink>();
    Responder(sink).resolve(std::string("/home/you/Spiele\xff"));
    EXPECT_EQ(sink->answer(), resolved("\"/home/you/Spiele\xEF\xBF\xBD\""));
}

}  // namespace
}  // namespace qm::shell
