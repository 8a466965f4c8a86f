// The read timeout bounds each wait for the server: for the answer to begin, and then for
// every further piece of the body. The tests shorten it to one second.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kReadTimeout = 1s;

class ReadTimeout : public StudioTest {
protected:
    static HttpClient short_client() {
        ClientConfig settings = config();
        settings.read_timeout = kReadTimeout;
        return client(settings);
    }

    struct Outcome {
        std::optional<Error> failure;
        std::string body;  // what arrived, also before a failure
        Clock::duration took{};
    };

    static Outcome exchange(const HttpClient& http, Request request) {
        Outcome outcome;
        const auto began = Clock::now();
        auto answer = http.send(std::move(request));
        if (!answer) {
            outcome.failure = answer.error();
        } else {
            while (true) {
                auto piece = answer->read_some();
                if (!piece) {
                    outcome.failure = piece.error();
                    break;
                }
                if (piece->empty()) break;
                outcome.body += *piece;
            }
        }
        outcome.took = Clock::now() - began;
        return outcome;
    }
};

TEST_F(ReadTimeout, BoundsEachWaitNotTheWholeExchange) {
    const struct {
        const char* why;
        nlohmann::json fault;
        bool times_out;
        size_t bytes;  // of the 36-byte body that arrive
    } cases[] = {
        {"an answer that begins within the read timeout", {{"kind", "delay"}, {"ms", 300}}, false, 36},
        {"pieces that each come in time, though the whole takes twice the timeout",
         {{"kind", "trickle"}, {"pieceBytes", 6}, {"intervalMs", 400}}, false, 36},
        {"no headers ever come", {{"kind", "stall"}, {"at", "headers"}}, true, 0},
        {"the body stops after ten bytes", {{"kind", "stall"}, {"at", "body"}, {"afterBytes", 10}}, true, 10},
    };
    const HttpClient http = short_client();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        nlohmann::json fault = row.fault;
        fault["path"] = "/hello";
        ASSERT_TRUE(studio().fault(fault).ok());

        const Outcome outcome = exchange(http, {.url = studio().url("/hello?size=36")});
        EXPECT_EQ(outcome.body.size(), row.bytes) << log_text();
        if (!row.times_out) {
            EXPECT_FALSE(outcome.failure) << outcome.failure->message << log_text();
            continue;
        }
        ASSERT_TRUE(outcome.failure) << log_text();
        EXPECT_EQ(kind_of(*outcome.failure), ErrorKind::Timeout) << outcome.failure->message;
        EXPECT_GE(outcome.took, kReadTimeout) << "it waited less than the read timeout";
        EXPECT_LT(outcome.took, 10 * kReadTimeout) << "the read timeout did not end the wait";
    }
}

TEST_F(ReadTimeout, TimeTheCallerSpendsBetweenReadsIsNotAWait) {
    // The second piece comes 1.8 s after the first. The caller is busy for 1.5 s (say,
    // writing the first piece to disk), so its own wait for the second lasts only 0.3 s.
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "trickle"}, {"pieceBytes", 6}, {"intervalMs", 1800}}).ok());
    auto answer = short_client().send({.url = studio().url("/hello?size=12")});
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    auto first = answer->read_some();
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(*first, "hello\n");

    std::this_thread::sleep_for(1500ms);
    auto rest = answer->read_all(1024);
    ASSERT_TRUE(rest.ok()) << rest.error().message << log_text();
    EXPECT_EQ(*rest, "hello\n");
}

TEST_F(ReadTimeout, RequestTimeoutEndsAnExchangeThatKeepsTrickling) {
    // One byte every 200 ms never trips the launcher's 30 s read timeout; the caller's
    // half-second limit on the whole exchange ends it all the same.
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "trickle"}, {"pieceBytes", 1}, {"intervalMs", 200}}).ok());
    const Outcome outcome = exchange(client(), {.url = studio().url("/hello?size=60"), .timeout = 500ms});
    ASSERT_TRUE(outcome.failure) << log_text();
    EXPECT_EQ(kind_of(*outcome.failure), ErrorKind::Timeout) << outcome.failure->message;
    EXPECT_LT(outcome.body.size(), 60u);
    EXPECT_LT(outcome.took, 5s);
}

}  // namespace
}  // namespace qm::http::testing
