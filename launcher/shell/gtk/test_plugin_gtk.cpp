/*
 * Adds the shell's test operations as a plugin of the group "test". One reads the window's facts
 * and answers at once; the other sends a numbered burst of events from worker threads and answers
 * once they have finished. The burst's state is shared between the threads that outlive the call.
 */
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/app_core.h"
#include "shell/automation.h"
#include "shell/gtk/runtime_gtk.h"

namespace qm::shell {

namespace {

// Full names, with the group in front; handle() compares only the part after the colon, so a new
// operation needs an entry in both places.
constexpr std::string_view kOperations[] = {"test:emit_burst", "test:window_facts"};

struct Burst {
    AppHandle app;
    std::string event;
    std::uint64_t count;
    std::atomic<std::uint64_t> next{0};
    std::mutex emitting;
};

// Emits from several threads at once; the lock makes each thread's emit follow its number, so
// the page must see the numbers in order if the shell keeps emit order.
void emit_burst(const nlohmann::json& args, Responder& responder, const AppHandle& app) {
    auto event = args.value("event", std::string());
    auto count = args.value("count", std::int64_t{-1});
    // A missing count becomes -1 and fails the range check below, while a missing thread count
    // means one thread.
    auto threads = args.value("threads", std::int64_t{1});
    if (event.empty() || count < 0 || count > 1'000'000 || threads < 1 || threads > 64)
        return responder.reject("test:emit_burst needs {event, count (0 to 1000000), threads (1 to 64)}");
    auto burst = std::make_shared<Burst>(app, event, static_cast<std::uint64_t>(count));
    // Joining happens on a thread of its own, so the caller does not wait for the burst; the
    // responder moves along to answer from there.
    std::thread([burst, threads, responder = std::move(responder)]() mutable {
        std::vector<std::thread> workers;
        for (std::int64_t i = 0; i < threads; ++i) {
            workers.emplace_back([burst] {
                while (true) {
                    std::lock_guard lock(burst->emitting);
                    std::uint64_t seq = burst->next.fetch_add(1);
                    // Each worker takes one number past the end before it stops: a count of 3 with
                    // 2 threads emits 0, 1, 2 and leaves next at 5.
                    if (seq >= burst->count) return;
                    burst->app.emit(burst->event, {{"seq", seq}});
                }
            });
        }
        for (auto& worker : workers) worker.join();
        responder.resolve({{"emitted", burst->count}});
    }).detach();
}

class TestPlugin final : public Plugin {
public:
    std::string_view group() const override { return "test"; }
    bool handle(std::string_view operation, const nlohmann::json& args, Responder& responder,
                const AppHandle& app) override {
        if (operation == "emit_burst") {
            emit_burst(args, responder, app);
            return true;
        }
        if (operation == "window_facts") {
            responder.resolve(detail::CoreAccess::core(app).runtime->window().facts());
            return true;
        }
        return false;
    }
};

}  // namespace

std::unique_ptr<Plugin> test_plugin() { return std::make_unique<TestPlugin>(); }

std::span<const std::string_view> test_operations() { return kOperations; }

}  // namespace qm::shell
