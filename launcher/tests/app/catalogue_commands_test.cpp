#include <functional>
#include <string>

#include "app/commands/catalogue_commands.h"
#include "network_command_test.h"

namespace qm {
namespace {

using testing::NetworkCommandTest;

// The text the page would receive: the compact JSON on success, the error line on failure.
std::string answer_text(const Result<nlohmann::json>& r) { return r.ok() ? r.value().dump() : "error: " + r.error().message; }

// Every test starts with moss-harbor installed at 1.0.0, because update_size sends the version
// from that record and answers "This game is not installed" without one. Tests that need another
// version install the same id again.
class CatalogueCommands : public NetworkCommandTest {
protected:
    void SetUp() override {
        NetworkCommandTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // install would run on a half-built fixture.
        if (HasFatalFailure()) return;
        install({.game_id = "moss-harbor", .title = "Moss Harbor", .version = "1.0.0", .executable = "start",
                 .install_path = (dir / "games" / "moss-harbor").string()});
    }
};

// An answer is judged in three steps, and the first failure decides the text: sending, then
// status, then body. A 404 with the body "[]" therefore reports the 404, although the body alone
// would pass as an empty game list. The reach and status texts are the same for the three
// commands; the body text differs for each.
TEST_F(CatalogueCommands, JudgeSendingThenStatusThenBody) {
    // Taken once and reused for every row, so the table relies on a reset leaving the server's
    // address unchanged.
    const std::string server = studio().url("");
    const std::string unreachable = unreachable_server();
    // These lambdas read the state when they are called, not when the table is built, so each run
    // uses the address that point_at set for its row.
    auto games = [&] { return answer_text(fetch_games(*state)); };
    auto releases = [&] { return answer_text(fetch_releases(*state, "moss-harbor")); };
    auto size = [&] { return answer_text(update_size(*state, "moss-harbor", std::string("tok"))); };
    auto status = [](const char* path, int code, const char* body) {
        return nlohmann::json{{"path", path}, {"kind", "status"}, {"status", code}, {"body", body}};
    };
    // A body that ends early: the headers promise more than comes.
    auto cut = [](const char* path) {
        // The status and headers have already arrived when the body breaks off, so the rows using
        // this expect the command's "cannot read" text and not "Cannot reach".
        return nlohmann::json{{"path", path}, {"kind", "drop"}, {"at", "body"}, {"afterBytes", 3}, {"times", 2}};
    };
    // A null fault marks a row that needs no scripting, because nothing listens at its address and
    // the call fails before any answer.
    const struct {
        std::function<std::string()> run;
        std::string server;
        nlohmann::json fault;
        std::string expected;
        const char* why;
    } cases[] = {
        {games, unreachable, nullptr, "error: Cannot reach the Quillmarsh server at " + unreachable, "nothing listens"},
        {games, server, status("/api/games", 404, "[]"), "error: The Quillmarsh server answered with 404 Not Found",
         "a failure status outranks a readable body"},
        {games, server, status("/api/games", 503, "x"), "error: The Quillmarsh server answered with 503 Service Unavailable",
         "503 with its phrase"},
        {games, server, status("/api/games", 599, "[]"), "error: The Quillmarsh server answered with 599 <unknown status code>",
         "a code with no registered phrase"},
        {games, server, status("/api/games", 401, "[]"), "error: The Quillmarsh server answered with 401 Unauthorized",
         "401 is a failure like any other"},
        {games, server, cut("/api/games"), "error: The Quillmarsh server sent a game list this launcher cannot read",
         "the body breaks off"},
        {games, server, status("/api/games", 200, "{}"), "error: The Quillmarsh server sent a game list this launcher cannot read",
         "an object is no list"},
        {games, server, status("/api/games", 200, ""), "error: The Quillmarsh server sent a game list this launcher cannot read",
         "an empty body"},
        {games, server, status("/api/games", 200, "[] x"), "error: The Quillmarsh server sent a game list this launcher cannot read",
         "trailing text"},
        {games, server, status("/api/games", 200, " \n[1,\"a\",null] \r\n"), "[1,\"a\",null]", "white space around the array"},
        {releases, unreachable, nullptr, "error: Cannot reach the Quillmarsh server at " + unreachable, "nothing listens"},
        {releases, server, status("/api/games/moss-harbor/releases", 500, "[]"),
         "error: The Quillmarsh server answered with 500 Internal Server Error", "failure status"},
        {releases, server, cut("/api/games/moss-harbor/releases"),
         "error: The Quillmarsh server sent patch notes this launcher cannot read", "the body breaks off"},
        {releases, server, status("/api/games/moss-harbor/releases", 200, "\"1.0\""),
         "error: The Quillmarsh server sent patch notes this launcher cannot read", "a string is no list"},
        {releases, server, status("/api/games/moss-harbor/releases", 200, "[]]"),
         "error: The Quillmarsh server sent patch notes this launcher cannot read", "trailing text"},
        {size, unreachable, nullptr, "error: Cannot reach the Quillmarsh server at " + unreachable, "nothing listens"},
        {size, server, status("/api/games/moss-harbor/patch", 403, "{}"), "error: The Quillmarsh server answered with 403 Forbidden",
         "403 is a failure like any other"},
        {size, server, cut("/api/games/moss-harbor/patch"),
         "error: The Quillmarsh server sent an answer this launcher cannot read", "the body breaks off"},
        {size, server, status("/api/games/moss-harbor/patch", 200, ""),
         "error: The Quillmarsh server sent an answer this launcher cannot read", "an empty body is no value"},
        {size, server, status("/api/games/moss-harbor/patch", 200, "{\"downloadBytes\":1} {}"),
         "error: The Quillmarsh server sent an answer this launcher cannot read", "two values"},
        {size, server, status("/api/games/moss-harbor/patch", 200, "12"), "12", "any JSON value passes"},
    };
    // The EXPECT lets the remaining rows run after a mismatch, while a failed reset ends the test,
    // since later rows would then meet the faults of earlier ones.
    for (const auto& c : cases) {
        ASSERT_TRUE(studio().reset().ok());
        point_at(c.server);
        if (!c.fault.is_null()) fault(c.fault);
        EXPECT_EQ(c.run(), c.expected) << c.why << "\n" << log_text();
    }
}

// The commands parse the answer and the page gets it encoded anew, so the text may change while
// the values must not. Objects of nlohmann::json keep their keys ordered by bytes, which gives "B"
// (0x42), "a" (0x61), "b" (0x62), then "é", whose first byte is 0xC3. The integers are chosen to
// expose a detour through double: 9007199254740993 is 2^53 + 1 and would come back as
// 9007199254740992. 12345678901234567890 is too large for a signed 64-bit integer and must be held
// as an unsigned one.
TEST_F(CatalogueCommands, PassOnAnswersWithSortedKeysAndExactIntegers) {
    const struct {
        const char* path;
        std::function<Result<nlohmann::json>()> run;
        const char* body;
        const char* expected;
        const char* why;
    } cases[] = {
        {"/api/games", [&] { return fetch_games(*state); },
         R"([{"zeta":1,"alpha":{"y":true,"b":[3,{"d":1,"c":2}]}}])",
         R"([{"alpha":{"b":[3,{"c":2,"d":1}],"y":true},"zeta":1}])", "keys of every object sorted, at every depth"},
        {"/api/games", [&] { return fetch_games(*state); },
         R"([18446744073709551615,-9223372036854775808,9007199254740993])",
         R"([18446744073709551615,-9223372036854775808,9007199254740993])", "64-bit integers stay exact"},
        {"/api/games", [&] { return fetch_games(*state); }, R"([{"a":1,"a":2}])", R"([{"a":2}])",
         "a repeated key keeps its last value"},
        {"/api/games", [&] { return fetch_games(*state); }, R"([{"b":1,"B":2,"é":3,"a":4}])",
         R"([{"B":2,"a":4,"b":1,"é":3}])", "ascending byte order"},
        {"/api/games/moss-harbor/releases", [&] { return fetch_releases(*state, "moss-harbor"); },
         R"([ {"version" : "1.0", "date":"x"} ])", R"([{"date":"x","version":"1.0"}])", "white space dropped"},
        {"/api/games/moss-harbor/patch", [&] { return update_size(*state, "moss-harbor", std::nullopt); },
         R"({"to":"2","downloadBytes":12345678901234567890})", R"({"downloadBytes":12345678901234567890,"to":"2"})",
         "a value of any kind, re-encoded the same way"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(studio().reset().ok());
        answer_with(c.path, 200, c.body);
        EXPECT_EQ(answer_text(c.run()), c.expected) << c.why << "\n" << log_text();
    }
}

// The brackets balance, so this is well-formed JSON and a list; only its depth can be the reason
// to refuse it. Code that recursed once per level, in parsing or in encoding, could exhaust the
// stack at 100,000 levels.
TEST_F(CatalogueCommands, DeeplyNestedAnswerIsUnreadableNotACrash) {
    answer_with("/api/games", 200, std::string(100'000, '[') + std::string(100'000, ']'));
    EXPECT_EQ(answer_text(fetch_games(*state)), "error: The Quillmarsh server sent a game list this launcher cannot read");
}

TEST_F(CatalogueCommands, DemoCatalogueOfTheStandInPassesThrough) {
    auto games = fetch_games(*state);
    ASSERT_TRUE(games.ok()) << games.error().message << "\n" << log_text();
    ASSERT_FALSE(games->empty());
    EXPECT_EQ(games->at(0).at("id"), "moss-harbor");
    auto releases = fetch_releases(*state, "moss-harbor");
    ASSERT_TRUE(releases.ok()) << releases.error().message;
    EXPECT_EQ(releases->at(0).at("version"), "1.2.0") << "newest first";
    auto size = update_size(*state, "moss-harbor", std::nullopt);
    ASSERT_TRUE(size.ok()) << size.error().message;
    EXPECT_GT(size->at("downloadBytes").get<std::uint64_t>(), 0u);
}

// Ids are checked before anything else: "../x" is not installed either, yet the answer is about
// the id. "tidewright" is well formed and comes with a token, so only the absent record can stop
// it.
TEST_F(CatalogueCommands, InvalidGameIdsAndUninstalledGamesSendNothing) {
    // Made of a permitted letter throughout, so that length alone makes it invalid.
    const std::string long_id(65, 'a');
    const struct {
        std::function<std::string()> run;
        const char* expected;
        const char* why;
    } cases[] = {
        {[&] { return answer_text(fetch_releases(*state, "Moss-harbor")); }, "error: Invalid game id", "upper case"},
        {[&] { return answer_text(fetch_releases(*state, long_id)); }, "error: Invalid game id", "65 characters"},
        {[&] { return answer_text(fetch_releases(*state, "")); }, "error: Invalid game id", "empty"},
        {[&] { return answer_text(update_size(*state, "../x", std::nullopt)); }, "error: Invalid game id", "a path"},
        {[&] { return answer_text(update_size(*state, "tidewright", std::string("tok"))); },
         "error: This game is not installed", "no installed record"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.why;
    // Nothing resets the log between the rows, so this one check covers them all.
    EXPECT_TRUE(requests().empty()) << log_text();
}

// In form encoding a space becomes "+", so a real plus has to become "%2B" or the server would
// read it as a space: "1.0 beta+2" goes out as "1.0+beta%2B2". Other characters are encoded byte
// by byte, which turns "é" into two escapes. An empty version still sends "from=" and does not
// drop the pair.
TEST_F(CatalogueCommands, UpdateSizeFormEncodesTheInstalledVersion) {
    const struct {
        const char* version;
        const char* query;
        const char* why;
    } cases[] = {
        {"1.0 beta+2", "from=1.0+beta%2B2", "space as plus, plus percent-encoded"},
        {"a*b-c.d_e", "from=a*b-c.d_e", "the four plain characters stay"},
        {"1/2&x=3?#", "from=1%2F2%26x%3D3%3F%23", "separators are encoded"},
        {"é~", "from=%C3%A9%7E", "UTF-8 bytes and tilde are encoded"},
        {"", "from=", "an empty version"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(studio().reset().ok());
        // Installing under the same id again makes this row's version the one update_size reads.
        install({.game_id = "moss-harbor", .title = "Moss Harbor", .version = c.version, .executable = "start",
                 .install_path = "/g"});
        auto size = update_size(*state, "moss-harbor", std::nullopt);
        EXPECT_TRUE(size.ok()) << c.why << ": " << (size.ok() ? "" : size.error().message);
        auto seen = requests();
        // Stops before seen[0] is touched when nothing was logged, and also catches a call that
        // asked twice.
        ASSERT_EQ(seen.size(), 1u) << c.why << "\n" << log_text();
        EXPECT_EQ(seen[0].at("path"), "/api/games/moss-harbor/patch") << c.why;
        EXPECT_EQ(seen[0].at("query"), c.query) << c.why << "\n" << log_text();
    }
}

// An address that cannot be parsed has its own error text, apart from the "Cannot reach" of a
// failed sending, and is refused before any request leaves.
TEST_F(CatalogueCommands, UpdateSizeKeepsTheServerAddressesQueryAndRefusesABadAddress) {
    point_at("not an address");
    EXPECT_EQ(answer_text(update_size(*state, "moss-harbor", std::nullopt)), "error: The server address is not valid");
    EXPECT_TRUE(requests().empty()) << log_text();

    // A query already in the address: the pair is appended with "&".
    point_at(studio().url("/api/games/moss-harbor/patch?x=1#"));
    // The address ends in "#", so any path appended to its text becomes a fragment, which HTTP
    // does not send. The path and "x=1" in the address itself are what the server sees, and the
    // version has to join that query.
    auto size = update_size(*state, "moss-harbor", std::nullopt);
    auto seen = requests();
    ASSERT_EQ(seen.size(), 1u) << log_text();
    // The leading "&" in the searched text is the point: with "?" or nothing before the pair, the
    // existing query would have been lost or damaged.
    EXPECT_NE(seen[0].at("query").get<std::string>().find("&from=1.0.0"), std::string::npos) << log_text();
}

// Blankness only decides whether the header is sent; a token that passes is not trimmed. " tok "
// follows "Bearer " with its own leading space, hence the two spaces expected. The test for blank
// has to know Unicode white space, because a check for ASCII spaces alone would send the fourth
// row.
TEST_F(CatalogueCommands, UpdateSizeSendsTheTokenUnchangedOnlyWhenNotBlank) {
    const struct {
        std::optional<std::string> token;
        const char* authorization;  // nullptr: no header
        const char* why;
    } cases[] = {
        {std::nullopt, nullptr, "missing or null"},
        {"", nullptr, "empty"},
        {"   ", nullptr, "spaces only"},
        {"\xE3\x80\x80\xC2\xA0", nullptr, "Unicode white space only"},
        // The server drops trailing white space from a header value (RFC 9110 §5.5), so the
        // padding that shows is the leading one.
        {" tok ", "Bearer  tok", "padding is kept"},
        {"tok", "Bearer tok", "a plain token"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(studio().reset().ok());
        auto size = update_size(*state, "moss-harbor", c.token);
        EXPECT_TRUE(size.ok()) << c.why;
        auto seen = requests();
        ASSERT_EQ(seen.size(), 1u) << c.why << "\n" << log_text();
        // Refers into seen, which lives until the end of the iteration. Header names are looked up
        // in lower case.
        const auto& headers = seen[0].at("headers");
        if (!c.authorization) {
            EXPECT_FALSE(headers.contains("authorization")) << c.why << "\n" << log_text();
        } else {
            ASSERT_TRUE(headers.contains("authorization")) << c.why << "\n" << log_text();
            EXPECT_EQ(headers.at("authorization"), c.authorization) << c.why;
        }
    }
}

// A line break in the token would end the Authorization line and start a header of its own, as the
// first value shows. Such a token counts as a failure to send, hence the "Cannot reach" text
// although the server is up.
TEST_F(CatalogueCommands, TokenWithAControlCharacterNeverReachesAHeader) {
    for (const char* token : {"tok\r\nX-Injected: 1", "tok\x01", "a\x7f"}) {
        EXPECT_EQ(answer_text(update_size(*state, "moss-harbor", std::string(token))),
                  "error: Cannot reach the Quillmarsh server at " + studio().url(""));
    }
    EXPECT_TRUE(requests().empty()) << log_text();
}

// Two separate rules: a redirect from https to http is not followed and ends as a failure to reach
// the server, while a redirect to another https host is followed without the token.
TEST_F(CatalogueCommands, RedirectsStayOnHttpsAndTheTokenStaysWithItsHost) {
    fault({{"path", "/api/games"}, {"kind", "redirect"}, {"scheme", "http"}});
    EXPECT_EQ(answer_text(fetch_games(*state)), "error: Cannot reach the Quillmarsh server at " + studio().url(""));
    // Asks for the plain HTTP requests alone, since the first request over https is expected in
    // the log.
    EXPECT_TRUE(requests("http").empty()) << log_text();

    // Clears the first redirect and its logged request, so that seen.front() below is the request
    // that carries the token.
    ASSERT_TRUE(studio().reset().ok());
    fault({{"path", "/api/games/moss-harbor/patch"}, {"kind", "redirect"}, {"host", "127.0.0.1"}});
    auto size = update_size(*state, "moss-harbor", std::string("secret"));
    ASSERT_TRUE(size.ok()) << size.error().message << "\n" << log_text();
    auto seen = requests();
    ASSERT_GE(seen.size(), 2u) << log_text();
    EXPECT_EQ(seen.front().at("headers").value("authorization", ""), "Bearer secret") << log_text();
    // Starts at 1 because entry 0 went to the original host, where the token belongs.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_FALSE(seen[i].at("headers").contains("authorization")) << "another host\n" << log_text();
}

// The call with a token comes third, and another follows it on the same connection, so a header
// left over from one call to the next would show in the last entry. fetch_site_catalog gets its
// address as an argument, yet has to share the connection too.
TEST_F(CatalogueCommands, RunOfCallsSharesOneConnectionAndNamesTheLauncher) {
    ASSERT_TRUE(fetch_games(*state).ok()) << log_text();
    ASSERT_TRUE(fetch_releases(*state, "moss-harbor").ok()) << log_text();
    ASSERT_TRUE(update_size(*state, "moss-harbor", std::string("tok")).ok()) << log_text();
    ASSERT_TRUE(fetch_site_catalog(*state, studio().url("")).ok()) << log_text();
    auto seen = requests();
    ASSERT_EQ(seen.size(), 4u) << log_text();
    for (const auto& entry : seen) {
        EXPECT_EQ(entry.at("connection"), seen[0].at("connection")) << "one reused connection\n" << log_text();
        EXPECT_EQ(entry.at("method"), "GET");
        EXPECT_EQ(entry.at("httpVersion"), "1.1");
        EXPECT_EQ(entry.at("headers").value("user-agent", ""), "Quillmarsh-Launcher/" QM_VERSION) << log_text();
    }
    // The log is in the order of the calls, so index 2 is update_size, the one call given a token.
    EXPECT_FALSE(seen[0].at("headers").contains("authorization")) << log_text();
    EXPECT_FALSE(seen[1].at("headers").contains("authorization")) << log_text();
    EXPECT_EQ(seen[2].at("headers").value("authorization", ""), "Bearer tok") << log_text();
    EXPECT_FALSE(seen[3].at("headers").contains("authorization")) << log_text();
}

// One call sends its request once: a kept connection that closes without an answer is a
// failure to reach the server, not a reason to ask again.
TEST_F(CatalogueCommands, DropBeforeAnyAnswerOnAKeptConnectionIsOneRequest) {
    // Opens the connection that the next call reuses; the fault is set only afterwards so that
    // this call succeeds.
    ASSERT_TRUE(fetch_games(*state).ok()) << log_text();
    fault({{"path", "/api/games"}, {"kind", "drop"}, {"at", "headers"}});
    EXPECT_EQ(answer_text(fetch_games(*state)), "error: Cannot reach the Quillmarsh server at " + studio().url(""));
    const auto seen = requests();
    // One request from the successful call and one from the dropped call; a third would be a
    // repeat.
    ASSERT_EQ(seen.size(), 2u) << log_text();
    // Without this, a drop on a fresh connection would also give two requests and the case in
    // question would go untested.
    EXPECT_EQ(seen[0].at("connection"), seen[1].at("connection")) << "the drop met the kept connection" << log_text();
}

// The 20-second limit covers the whole exchange: late headers are a sending failure.
TEST_F(CatalogueCommands, LateHeadersGiveTheReachText) {
    // 25 seconds outlast the limit by five, so the launcher gives up before the headers come. The
    // test really waits for the limit to pass.
    fault({{"path", "/api/games"}, {"kind", "stall"}, {"at", "headers"}, {"ms", 25'000}});
    EXPECT_EQ(answer_text(fetch_games(*state)), "error: Cannot reach the Quillmarsh server at " + studio().url(""));
}

// ... and a late body a body failure.
TEST_F(CatalogueCommands, LateBodyGivesTheBodyText) {
    // Headers and one byte arrive in time, so the failure belongs to the body. A limit that ended
    // with the headers would not cut this wait short.
    fault({{"path", "/api/games"}, {"kind", "stall"}, {"at", "body"}, {"afterBytes", 1}, {"ms", 25'000}});
    EXPECT_EQ(answer_text(fetch_games(*state)), "error: The Quillmarsh server sent a game list this launcher cannot read");
}

}  // namespace
}  // namespace qm
