// The read timeout bounds each wait for the server: for the answer to begin, and then for
// every further piece of the body. The tests shorten it to one second of a clock that moves
// only when they move it, while the studio holds the answer back until they let it go.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

using namespace std::chrono_literals;

constexpr auto kReadTimeout = 1s;

// Polls until `done`; the fixture's watchdog ends a wait that never succeeds.
void wait_until(const std::function<bool()>& done) {
    while (!done()) std::this_thread::sleep_for(1ms);
}

// The read timeout's clock, and how often the client has looked at it. A client that the
// server keeps waiting looks once as its wait begins, then once a round to judge the wait.
class TestClock {
public:
    std::function<std::chrono::steady_clock::time_point()> reader() {
        return [this] {
            looks_.fetch_add(1);
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now_ms_.load()));
        };
    }
    void advance(std::chrono::milliseconds by) { now_ms_.fetch_add(by.count()); }
    int looks() const { return looks_.load(); }
    // Returns once the client has looked `more` times from now, or `ended` answers true.
    void await_looks(int more, const std::function<bool()>& ended = [] { return false; }) const {
        const int target = looks() + more;
        wait_until([&] { return looks() >= target || ended(); });
    }

private:
    std::atomic<long long> now_ms_{0};
    std::atomic<int> looks_{0};
};

struct Outcome {
    std::optional<Error> failure;
    std::string body;  // what arrived, also before a failure
};

// One exchange read to its end or its failure on a thread of its own, so that the test can
// move the clock while the client waits.
class Exchange {
public:
    Exchange(const HttpClient& http, Request request)
        : thread_([this, &http, request = std::move(request)]() mutable { run(http, std::move(request)); }) {}
    ~Exchange() {
        if (thread_.joinable()) thread_.join();
    }

    std::size_t arrived() const {
        std::lock_guard lock(mutex_);
        return outcome_.body.size();
    }
    bool ended() const { return ended_.load(); }
    Outcome outcome() {
        thread_.join();
        return outcome_;
    }

private:
    void run(const HttpClient& http, Request request) {
        auto answer = http.send(std::move(request));
        if (!answer) {
            std::lock_guard lock(mutex_);
            outcome_.failure = answer.error();
        }
        while (answer) {
            auto piece = answer->read_some();
            std::lock_guard lock(mutex_);
            if (!piece) {
                outcome_.failure = piece.error();
                break;
            }
            if (piece->empty()) break;
            outcome_.body += *piece;
        }
        ended_ = true;
    }

    mutable std::mutex mutex_;
    Outcome outcome_;
    std::atomic<bool> ended_{false};
    std::thread thread_;  // last: it starts once the members it uses exist
};

class ReadTimeout : public StudioTest {
protected:
    static HttpClient short_client(TestClock& clock) {
        ClientConfig settings = config();
        settings.read_timeout = kReadTimeout;
        settings.read_clock = clock.reader();
        return client(settings);
    }
};

TEST_F(ReadTimeout, EndsAWaitForTheServerOfTheReadTimeoutAndNoShorterOne) {
    const struct {
        const char* why;
        nlohmann::json hold;
        std::size_t held_after;  // bytes of the 36-byte body that come before the hold
        std::chrono::milliseconds waited;
        bool times_out;
    } cases[] = {
        {"an answer that begins just inside the read timeout", {{"at", "headers"}}, 0, 999ms, false},
        {"no headers come within the read timeout", {{"at", "headers"}}, 0, 1000ms, true},
        {"the body goes on just inside the read timeout", {{"at", "body"}, {"afterBytes", 10}}, 10, 999ms, false},
        {"the body stops for the read timeout after ten bytes", {{"at", "body"}, {"afterBytes", 10}}, 10, 1000ms, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        nlohmann::json fault = row.hold;
        fault["path"] = "/hello";
        fault["kind"] = "stall";
        ASSERT_TRUE(studio().fault(fault).ok());

        TestClock clock;
        const HttpClient http = short_client(clock);
        Exchange exchange(http, {.url = studio().url("/hello?size=36")});
        // Held: the request has come, and what comes before the hold has arrived.
        wait_until([&] { return requests().size() == 1 && exchange.arrived() == row.held_after; });
        clock.await_looks(2, [&] { return exchange.ended(); });
        clock.advance(row.waited);
        if (row.times_out) {
            // The client gives up at its next look; three looks that do not end the wait fail.
            clock.await_looks(3, [&] { return exchange.ended(); });
            EXPECT_TRUE(exchange.ended()) << "the client went on waiting past its read timeout";
        } else {
            clock.await_looks(1, [&] { return exchange.ended(); });  // the client has judged the wait
        }
        ASSERT_TRUE(studio().unstall().ok());
        const Outcome outcome = exchange.outcome();

        if (!row.times_out) {
            EXPECT_FALSE(outcome.failure) << outcome.failure->message << log_text();
            EXPECT_EQ(outcome.body.size(), 36u);
            continue;
        }
        ASSERT_TRUE(outcome.failure) << log_text();
        EXPECT_EQ(kind_of(*outcome.failure), ErrorKind::Timeout) << outcome.failure->message;
        EXPECT_EQ(outcome.body.size(), row.held_after) << "what arrived before the wait is kept";
    }
}

TEST_F(ReadTimeout, TimeTheCallerSpendsBetweenReadsIsNotAWait) {
    // Six bytes come at once, then the studio holds the rest. The caller is busy for 600 ms
    // with the first piece (say, writing it to disk), then waits 600 ms for the next: longer
    // than the read timeout since the last byte, but its own wait is shorter.
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "stall"}, {"at", "body"}, {"afterBytes", 6}}).ok());
    TestClock clock;
    const HttpClient http = short_client(clock);
    auto answer = http.send({.url = studio().url("/hello?size=12")});
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    auto first = answer->read_some();
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(*first, "hello\n");

    clock.advance(600ms);  // the caller's own time
    std::thread releaser([&] {
        clock.await_looks(2);
        clock.advance(600ms);
        clock.await_looks(1);
        ASSERT_TRUE(studio().unstall().ok());
    });
    auto rest = answer->read_all(1024);
    releaser.join();
    ASSERT_TRUE(rest.ok()) << rest.error().message << log_text();
    EXPECT_EQ(*rest, "hello\n");
}

TEST_F(ReadTimeout, RequestTimeoutEndsAnExchangeThatKeepsTrickling) {
    // One byte every 200 ms never trips the launcher's 30 s read timeout; the caller's
    // half-second limit on the whole exchange ends it all the same, long before the 60 bytes.
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "trickle"}, {"pieceBytes", 1}, {"intervalMs", 200}}).ok());
    const HttpClient http = client();
    const Outcome outcome = Exchange(http, {.url = studio().url("/hello?size=60"), .timeout = 500ms}).outcome();
    ASSERT_TRUE(outcome.failure) << log_text();
    EXPECT_EQ(kind_of(*outcome.failure), ErrorKind::Timeout) << outcome.failure->message;
    EXPECT_LT(outcome.body.size(), 60u);
}

}  // namespace
}  // namespace qm::http::testing
