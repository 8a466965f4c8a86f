/*
 * Fills an EventQueue from four threads, drains it in one go and checks both the order of the
 * events and how often the wake callback ran.
 */
#include "shell/event_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace qm::shell {
namespace {

TEST(EventQueue, KeepsPushOrderAcrossThreadsAndWakesOncePerBatch) {
    std::atomic<int> wakes{0};
    EventQueue queue([&] { ++wakes; });
    constexpr int kThreads = 4, kEach = 500;
    std::atomic<int> next{0};
    std::mutex emitting;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                // The lock covers taking the number and pushing it. Without it one thread could
                // take 7, be overtaken by the push of 8, and the order check below would fail
                // although the queue did nothing wrong.
                std::lock_guard lock(emitting);
                queue.push({"tick", std::to_string(next++)});
            }
        });
    }
    for (auto& worker : workers) worker.join();

    auto events = queue.take_all();
    ASSERT_EQ(events.size(), static_cast<std::size_t>(kThreads * kEach));
    for (std::size_t i = 0; i < events.size(); ++i) ASSERT_EQ(events[i].payload_json, std::to_string(i));
    // All 2000 pushes came before the first take_all, so they form one batch with one wake.
    EXPECT_EQ(wakes, 1) << "a queue that already waits for a drain needs no second one";

    queue.push({"tick", "again"});
    EXPECT_EQ(wakes, 2) << "an emptied queue wakes the loop again";
    EXPECT_EQ(queue.take_all().size(), 1u);
}

}  // namespace
}  // namespace qm::shell
