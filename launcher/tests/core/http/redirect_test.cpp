// Redirects: followed up to ten in a row, only to https, and without the bearer token once
// they leave the original host.
#include <optional>
#include <string>

#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

using Redirects = StudioTest;

// Has the studio answer /hello with redirects and checks how the client follows them, both from
// the result and from the requests the studio recorded. Each test sets up its fault before it
// sends; the tests with several rows reset the studio first, so that the recorded requests belong
// to one row alone. Those records show what the result cannot: how many hops were made, whether
// anything went out over http, and whether the token went along.
TEST_F(Redirects, FollowsUpToTenInARow) {
    const struct {
        int hops;
        std::optional<ErrorKind> failure;
        const char* why;
    } cases[] = {
        {1, std::nullopt, "a single redirect is followed"},
        {10, std::nullopt, "ten in a row is the limit"},
        {11, ErrorKind::TooManyRedirects, "the eleventh in a row is one too many"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "redirect"}, {"hops", row.hops}}).ok());

        auto answer = client().fetch({.url = studio().url("/hello")}, 1024);
        if (row.failure) {
            ASSERT_FALSE(answer.ok()) << log_text();
            EXPECT_EQ(kind_of(answer.error()), *row.failure) << answer.error().message;
            // With 11 hops, the first request and ten followed redirects make 11 requests. The
            // eleventh redirect is received but not followed; a twelfth request would mean that
            // the limit had slipped.
            EXPECT_EQ(requests().size(), static_cast<size_t>(row.hops)) << "no hop past the limit" << log_text();
            continue;
        }
        ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "hello\n");
        // Each followed redirect costs one request and the final answer one more, so 10 hops make
        // 11.
        EXPECT_EQ(requests().size(), static_cast<size_t>(row.hops + 1)) << log_text();
    }
}

TEST_F(Redirects, AnswerCarriesTheFinalHeadersOnly) {
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "redirect"}, {"hops", 2}}).ok());
    auto answer = client().send({.url = studio().url("/hello")});
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    EXPECT_EQ(answer->status(), 200);
    // Six is the length of "hello\n", the body of the final answer.
    EXPECT_EQ(answer->header("Content-Length"), "6");
    EXPECT_EQ(answer->header("location"), std::nullopt) << "a followed redirect's headers are not the answer's";
}

TEST_F(Redirects, RefusesARedirectThatLeavesHttps) {
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "redirect"}, {"scheme", "http"}}).ok());
    auto answer = client().fetch({.url = studio().url("/hello")}, 1024);
    ASSERT_FALSE(answer.ok()) << log_text();
    EXPECT_EQ(kind_of(answer.error()), ErrorKind::RefusedScheme) << answer.error().message;
    // The error alone would not prove this, since a client could send the request first and fail
    // afterwards.
    EXPECT_TRUE(requests("http").empty()) << "nothing may be sent in the clear" << log_text();
}

TEST_F(Redirects, BearerTokenStaysWithTheOriginalHost) {
    const struct {
        std::optional<std::string> host;
        bool keeps_token;
        const char* why;
    } cases[] = {
        {std::nullopt, true, "the same host may see the token again"},
        {"127.0.0.1", false, "another host never sees the token"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        nlohmann::json fault = {{"path", "/hello"}, {"kind", "redirect"}};
        if (row.host) fault["host"] = *row.host;
        ASSERT_TRUE(studio().fault(fault).ok());

        auto answer = client().fetch({.url = studio().url("/hello"), .bearer_token = "s3cret"}, 1024);
        ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
        const auto seen = requests();
        // seen[0] is the original request and seen[1] the redirected one, so both must exist
        // before the token is looked for.
        ASSERT_EQ(seen.size(), 2u) << log_text();
        EXPECT_EQ(seen[1]["headers"].contains("authorization"), row.keeps_token) << log_text();
    }
}

}  // namespace
}  // namespace qm::http::testing
