#include "shell/gtk/main_thread_gtk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qm::shell {
namespace {

// Where each piece of work ran and where what it held was let go.
struct Witness {
    std::mutex mutex;
    std::vector<std::thread::id> ran;
    std::vector<std::thread::id> let_go;
};

// What the work holds: like an engine handle, it must be let go on the main thread.
class Held {
public:
    explicit Held(std::shared_ptr<Witness> witness) : witness_(std::move(witness)) {}
    Held(Held&& other) noexcept : witness_(std::move(other.witness_)) {}
    Held(const Held&) = delete;
    ~Held() {
        if (!witness_) return;
        std::lock_guard lock(witness_->mutex);
        witness_->let_go.push_back(std::this_thread::get_id());
    }

private:
    std::shared_ptr<Witness> witness_;
};

// The test's thread plays the main thread: it owns the default main context and iterates it.
class MainThreadWork : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(g_main_context_acquire(g_main_context_default())); }
    void TearDown() override {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_main_context_release(g_main_context_default());
    }

    // Iterates the loop until `done`, failing after a generous watchdog instead of hanging.
    template <typename Done>
    void iterate_until(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the posted work never ran";
            g_main_context_iteration(nullptr, FALSE);
            std::this_thread::yield();
        }
    }
};

TEST_F(MainThreadWork, WorkFromOtherThreadsRunsAndIsLetGoOnTheMainThread) {
    const auto main_id = std::this_thread::get_id();
    auto witness = std::make_shared<Witness>();
    constexpr int kThreads = 8, kEach = 200;
    std::atomic<int> posted{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                on_main_thread([held = Held(witness), witness] {
                    std::lock_guard lock(witness->mutex);
                    witness->ran.push_back(std::this_thread::get_id());
                });
                ++posted;
            }
        });
    }
    // The main thread runs posted work while the workers still post, as the launcher's does.
    iterate_until([&] {
        std::lock_guard lock(witness->mutex);
        return witness->let_go.size() == static_cast<std::size_t>(kThreads * kEach);
    });
    for (auto& worker : workers) worker.join();

    std::lock_guard lock(witness->mutex);
    ASSERT_EQ(witness->ran.size(), static_cast<std::size_t>(kThreads * kEach));
    for (auto id : witness->ran) ASSERT_EQ(id, main_id) << "work ran on the thread that posted it";
    for (auto id : witness->let_go) ASSERT_EQ(id, main_id) << "what the work held was let go off the main thread";
}

TEST_F(MainThreadWork, OnTheMainThreadItRunsAtOnce) {
    auto witness = std::make_shared<Witness>();
    on_main_thread([held = Held(witness), witness] {
        std::lock_guard lock(witness->mutex);
        witness->ran.push_back(std::this_thread::get_id());
    });
    std::lock_guard lock(witness->mutex);
    EXPECT_EQ(witness->ran.size(), 1u) << "ran before on_main_thread returned";
    EXPECT_EQ(witness->let_go.size(), 1u);
}

}  // namespace
}  // namespace qm::shell
