// What the server sees of a request, and what the client refuses to send at all.
#include <functional>
#include <optional>
#include <string>

#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

using RequestHeaders = StudioTest;

// Sends requests to the studio and compares them with what the studio recorded, since only the
// receiving side shows what really went over the wire. Two tests check a request that goes out:
// one with nothing but an address, to see what the client adds by itself, and one with every field
// filled in by the caller. The last test changes a valid request in one place per row and expects
// the client either to refuse it before anything is sent or to let it through.
TEST_F(RequestHeaders, ServerSeesUserAgentAcceptAndHttp11) {
    auto answer = client().fetch({.url = studio().url("/hello")}, 1024);
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "hello\n");

    const auto seen = requests();
    // Exactly one request must be there before seen[0] is read; a second would mean that the
    // client had repeated it.
    ASSERT_EQ(seen.size(), 1u) << log_text();
    EXPECT_EQ(seen[0]["headers"]["user-agent"], "Quillmarsh-Launcher/" QM_VERSION) << log_text();
    EXPECT_EQ(seen[0]["headers"]["accept"], "*/*") << log_text();
    EXPECT_EQ(seen[0]["httpVersion"], "1.1") << log_text();
}

TEST_F(RequestHeaders, SendsCallerHeadersBearerTokenAndBody) {
    Request request{
        .method = Method::Post,
        .url = studio().url("/hello"),
        .headers = {{"X-QVX-Client", "launcher"}, {"X-QVX-CSRF", "1"}, {"X-Empty", ""}},
        .body = R"({"machine":"m"})",
        .bearer_token = "s3cret",
    };
    auto answer = client().send(std::move(request));
    ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();

    const auto seen = requests();
    ASSERT_EQ(seen.size(), 1u) << log_text();
    EXPECT_EQ(seen[0]["method"], "POST") << log_text();
    // The caller gives the bare token; the client adds the header name and the word Bearer.
    EXPECT_EQ(seen[0]["headers"]["authorization"], "Bearer s3cret") << log_text();
    // The studio's record has header names in lower case, so X-QVX-Client is looked up as
    // x-qvx-client.
    EXPECT_EQ(seen[0]["headers"]["x-qvx-client"], "launcher") << log_text();
    EXPECT_EQ(seen[0]["headers"]["x-qvx-csrf"], "1") << log_text();
    // libcurl drops a custom header written as a name and a colon with nothing after it, so a
    // header with an empty value is easily lost on the way.
    EXPECT_EQ(seen[0]["headers"]["x-empty"], "") << log_text();
    EXPECT_EQ(seen[0]["body"], R"({"machine":"m"})") << log_text();
}

// Every row starts from the same valid request, so a refusal can only come from the row's own
// change. The two rows without an error kind, the tab in a value and the upper-case scheme, guard
// the other side: a check that grew too strict would fail there.
TEST_F(RequestHeaders, RefusesWhatCouldAddOrSplitAHeaderLine) {
    const struct {
        const char* why;
        // The NUL row gives std::string the length 6 to keep all of "tok", NUL and "en". Without
        // the length the string would end at the NUL, leaving the valid token "tok" and nothing to
        // refuse.
        std::function<void(Request&)> change;
        std::optional<ErrorKind> refused;  // none: the request must go out
    } cases[] = {
        {"a token could inject a header line", [](Request& r) { r.bearer_token = "tok\r\nX-Injected: 1"; },
         ErrorKind::InvalidRequest},
        {"a token could end a header line early", [](Request& r) { r.bearer_token = "tok\nX-Injected: 1"; },
         ErrorKind::InvalidRequest},
        {"a NUL would cut the token short", [](Request& r) { r.bearer_token = std::string("tok\0en", 6); },
         ErrorKind::InvalidRequest},
        {"a token holds no control character at all", [](Request& r) { r.bearer_token = "tok\ten"; },
         ErrorKind::InvalidRequest},
        {"a header value could inject a line", [](Request& r) { r.headers = {{"X-A", "1\r\nX-B: 2"}}; },
         ErrorKind::InvalidRequest},
        {"a header name with a colon would change the name",
         [](Request& r) { r.headers = {{"X-A: 1\r\nX-B", "2"}}; }, ErrorKind::InvalidRequest},
        {"a header name with a space is no token", [](Request& r) { r.headers = {{"X A", "1"}}; },
         ErrorKind::InvalidRequest},
        {"a header needs a name", [](Request& r) { r.headers = {{"", "1"}}; }, ErrorKind::InvalidRequest},
        {"an address could inject a request line", [](Request& r) { r.url += "\r\nX-B: 2"; },
         ErrorKind::InvalidRequest},
        {"ftp is not an HTTP scheme", [](Request& r) { r.url = "ftp://localhost/hello"; }, ErrorKind::RefusedScheme},
        {"the client reads no local files", [](Request& r) { r.url = "file:///etc/passwd"; }, ErrorKind::RefusedScheme},
        {"an address needs its scheme", [](Request& r) { r.url = "localhost/hello"; }, ErrorKind::RefusedScheme},
        {"a tab is legal inside a header value", [](Request& r) { r.headers = {{"X-A", "1\t2"}}; }, std::nullopt},
        {"the scheme is case-insensitive", [](Request& r) { r.url.replace(0, 5, "HTTPS"); }, std::nullopt},
    };
    // One client serves all rows, so the legal ones at the end also show that earlier refusals
    // leave it usable.
    const HttpClient http = client();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        // The request counts below are per row, so no request of an earlier row may remain in the
        // record.
        ASSERT_TRUE(studio().reset().ok());
        Request request{.url = studio().url("/hello")};
        row.change(request);
        auto answer = http.send(std::move(request));
        if (row.refused) {
            ASSERT_FALSE(answer.ok()) << log_text();
            EXPECT_EQ(kind_of(answer.error()), *row.refused) << answer.error().message;
            // The right error is not enough: a client that noticed the bad field only after
            // sending would return it too.
            EXPECT_TRUE(requests().empty()) << "nothing may reach the server" << log_text();
        } else {
            ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
            EXPECT_EQ(requests().size(), 1u) << log_text();
        }
    }
}

}  // namespace
}  // namespace qm::http::testing
