// Reading answers: statuses are answers, bodies come in pieces and are capped by the caller,
// and a broken connection is a failure that keeps what did arrive.
#include <algorithm>
#include <optional>
#include <string>

#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

using ResponseBody = StudioTest;

TEST_F(ResponseBody, ReadAllStopsAtTheCallersLimit) {
    const struct {
        size_t size;
        size_t limit;
        bool fits;
        const char* why;
    } cases[] = {
        {100, 100, true, "a body exactly at the limit"},
        {100, 99, false, "one byte over the limit"},
        {0, 0, true, "an empty body fits any limit"},
        {300'000, 299'999, false, "over the limit after many pieces"},
        {300'000, 300'000, true, "many pieces up to the limit"},
    };
    const HttpClient http = client();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        auto answer = http.fetch({.url = studio().url("/hello?size=" + std::to_string(row.size))}, row.limit);
        if (row.fits) {
            ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
            EXPECT_EQ(answer->body.size(), row.size);
        } else {
            ASSERT_FALSE(answer.ok());
            EXPECT_EQ(kind_of(answer.error()), ErrorKind::BodyTooLarge) << answer.error().message;
        }
    }
}

TEST_F(ResponseBody, StatusesAreAnswersNotFailures) {
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "status"}, {"status", 503}, {"body", "busy"}}).ok());
    auto answer = client().fetch({.url = studio().url("/hello")}, 1024);
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    EXPECT_EQ(answer->status, 503);
    EXPECT_EQ(answer->body, "busy");
}

TEST_F(ResponseBody, PiecesAddUpToTheBodyAndTheEndStaysTheEnd) {
    // The studio holds the body back after its first six bytes until the test has read them:
    // a client that kept pieces back until the end would wait here for ever.
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "stall"}, {"at", "body"}, {"afterBytes", 6}}).ok());
    auto answer = client().send({.url = studio().url("/hello?size=18")});
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    std::string body;
    int pieces = 0;
    while (true) {
        auto piece = answer->read_some();
        ASSERT_TRUE(piece.ok()) << piece.error().message;
        if (piece->empty()) break;
        body += *piece;
        if (++pieces == 1) {
            EXPECT_EQ(*piece, "hello\n") << "the first piece is what came before the hold";
            ASSERT_TRUE(studio().unstall().ok());
        }
    }
    EXPECT_EQ(body, "hello\nhello\nhello\n");
    EXPECT_GE(pieces, 2) << "pieces are handed out as they arrive";
    auto after_end = answer->read_some();
    ASSERT_TRUE(after_end.ok());
    EXPECT_EQ(*after_end, "");
}

TEST_F(ResponseBody, AReaderThatFallsBehindGetsBoundedPiecesAndEveryByte) {
    // Over loopback the studio sends 24 MiB faster than this reader takes them: one round of
    // curl's work reads well over a MiB while the reader waits. What waits for the reader
    // stays bounded, and the body is whole, in order, once it catches up.
    constexpr size_t kSize = 24 * 1024 * 1024;
    auto answer = client().send({.url = studio().url("/hello?size=" + std::to_string(kSize))});
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    std::string body;
    std::string piece;
    size_t largest = 0;
    while (true) {
        auto read = answer->read_some(piece);
        ASSERT_TRUE(read.ok()) << read.error().message;
        if (piece.empty()) break;
        largest = std::max(largest, piece.size());
        body += piece;
    }
    EXPECT_LE(largest, size_t{1024 * 1024});
    ASSERT_EQ(body.size(), kSize);
    std::string expected;
    while (expected.size() < kSize) expected += "hello\n";
    expected.resize(kSize);
    EXPECT_TRUE(body == expected) << "the body came back out of order or changed";
}

TEST_F(ResponseBody, BrokenConnectionIsAFailureAfterWhatArrived) {
    const struct {
        const char* at;
        size_t arrived;
        const char* why;
    } cases[] = {
        {"headers", 0, "the server hangs up before answering"},
        {"body", 10, "the server hangs up within the body"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "drop"}, {"at", row.at}, {"afterBytes", row.arrived}}).ok());
        // A new client: curl retries a request once when a reused connection dies first.
        auto answer = client().send({.url = studio().url("/hello?size=100")});
        std::string body;
        std::optional<Error> failure;
        if (!answer) failure = answer.error();
        while (!failure) {
            auto piece = answer->read_some();
            if (!piece) failure = piece.error();
            else if (piece->empty()) break;
            else body += *piece;
        }
        ASSERT_TRUE(failure) << log_text();
        EXPECT_EQ(kind_of(*failure), ErrorKind::ConnectionLost) << failure->message;
        EXPECT_EQ(body.size(), row.arrived);
    }
}

}  // namespace
}  // namespace qm::http::testing
