#include <string>

#include "app/commands/catalogue_commands.h"
#include "app/commands/site_address.h"
#include "network_command_test.h"

namespace qm {
namespace {

using testing::NetworkCommandTest;

// 2 MiB, or 2,097,152 bytes; the size cases below are built around this number.
constexpr std::size_t kLimit = 2 * 1024 * 1024;

TEST(GamesScriptAddress, KeepsSchemeHostAndPortOnly) {
    // The host has to match exactly: localhost.example.com begins with an allowed name and would
    // pass a mere prefix check. The last rows separate a wrong scheme from input that cannot be
    // read as an address at all.
    const struct {
        const char* site;
        const char* expected;  // the address, or the error line
        const char* why;
    } cases[] = {
        {"https://studio.example", "https://studio.example/games.js", "a bare site"},
        {"https://studio.example/shop/index.html?lang=de#top///", "https://studio.example/games.js",
         "path, query, fragment and trailing slashes dropped"},
        {"https://studio.example:8443/a/", "https://studio.example:8443/games.js", "the port stays"},
        {"HTTPS://Studio.EXAMPLE", "https://studio.example/games.js", "scheme and host in lower case"},
        {"https://user:pw@studio.example/", "https://studio.example/games.js", "user information is never sent"},
        {"http://localhost:8080/", "http://localhost:8080/games.js", "http on localhost"},
        {"http://127.0.0.1:9/x", "http://127.0.0.1:9/games.js", "http on the loopback address"},
        {"http://example.com", "The website address must use https", "http elsewhere"},
        {"http://localhost.example.com", "The website address must use https", "a longer host is not local"},
        {"http://[::1]/", "The website address must use https", "only the two exact local hosts"},
        {"ftp://studio.example", "The website address must use https", "another scheme"},
        {"", "The website address is not valid", "empty"},
        {"///", "The website address is not valid", "slashes alone"},
        {"studio.example", "The website address is not valid", "no scheme"},
        {"https://", "The website address is not valid", "no host"},
    };
    for (const auto& c : cases) {
        auto got = games_script_address(c.site);
        // Address and error text share one column, so a row that succeeds where it should fail
        // shows the address it produced.
        EXPECT_EQ(got.ok() ? got.value() : got.error().message, c.expected) << c.why;
    }
}

class SiteCatalog : public NetworkCommandTest {
protected:
    // Scripts the body of games.js through the website's control call.
    void serve_script(const nlohmann::json& spec) {
        auto body = spec.dump();
        auto client = StudioTest::client();
        auto posted = client.fetch({.method = http::Method::Post, .url = studio().url("/__control/site/games-js"),
                                    .headers = {{"Content-Type", "application/json"}}, .body = body},
                                   1 << 16);
        ASSERT_TRUE(posted.ok()) << posted.error().message;
        ASSERT_EQ(posted->status, 200) << posted->body;
    }
    // Folds the result into one string; the "error: " prefix keeps a failure from passing for a
    // script with the same text.
    std::string answer(const std::string& site) {
        auto r = fetch_site_catalog(*state, site);
        return r.ok() ? r.value() : "error: " + r.error().message;
    }
};

TEST_F(SiteCatalog, AnswersTheDemoScriptFromTheSiteRoot) {
    auto text = answer(studio().url("/store/page.html?x=1#frag//"));
    EXPECT_NE(text.find("const GAMES = ["), std::string::npos) << text;
    auto seen = requests();
    // Stops the test unless there is exactly one request, since the lines below read seen[0].
    ASSERT_EQ(seen.size(), 1u) << log_text();
    EXPECT_EQ(seen[0].at("path"), "/games.js");
    EXPECT_EQ(seen[0].at("query"), "") << log_text();
    EXPECT_FALSE(seen[0].at("headers").contains("authorization")) << log_text();
}

TEST_F(SiteCatalog, UserInformationIsNotSentAsCredentials) {
    auto site = studio().url("/");
    site.insert(std::string("https://").size(), "someone:secret@");
    EXPECT_NE(answer(site).find("const GAMES"), std::string::npos);
    auto seen = requests();
    ASSERT_EQ(seen.size(), 1u) << log_text();
    // An HTTP client may turn user information in an address into an Authorization header, so the
    // header's absence is checked at the receiving end.
    EXPECT_FALSE(seen[0].at("headers").contains("authorization")) << log_text();
}

TEST_F(SiteCatalog, HttpOnlyForTheLocalHosts) {
    EXPECT_NE(answer(studio().http_url("/")).find("const GAMES"), std::string::npos) << "http on localhost\n" << log_text();
    EXPECT_EQ(answer("http://example.com/"), "error: The website address must use https");
    EXPECT_EQ(requests("http").size(), 1u) << log_text();
}

TEST_F(SiteCatalog, SizeLimitCountsTheDecodedText) {
    // The served size and the answered size differ once bytes are replaced. One 0xFF in 2,097,150
    // bytes grows by two and lands exactly on the limit, while two of them reach 2,097,154 bytes
    // and are refused.
    const struct {
        nlohmann::json spec;
        std::size_t answered_bytes;  // 0: too large
        const char* why;
    } cases[] = {
        {{{"text", "const GAMES = [];"}, {"padTo", kLimit}}, kLimit, "exactly the limit"},
        {{{"text", "const GAMES = [];"}, {"padTo", kLimit + 1}}, 0, "one byte over"},
        {{{"text", "const GAMES = [];"}, {"padTo", 8 * kLimit}}, 0, "far over: reading stops early"},
        // One stray byte becomes the three bytes of U+FFFD.
        {{{"base64", "/w=="}, {"padTo", kLimit - 2}}, kLimit, "a replacement that just fits"},
        {{{"base64", "//8="}, {"padTo", kLimit - 2}}, 0, "replacements that make it too large"},
    };
    for (const auto& c : cases) {
        // All rows share one studio, so it is reset before the row's script is set; the other way
        // round the reset could undo the script.
        ASSERT_TRUE(studio().reset().ok());
        serve_script(c.spec);
        auto text = answer(studio().url(""));
        if (c.answered_bytes == 0) {
            EXPECT_EQ(text, "error: The website's game list is too large") << c.why;
        } else {
            // Prints only the first 80 bytes, as the whole text can be 2 MiB long.
            EXPECT_EQ(text.size(), c.answered_bytes) << c.why << ": " << text.substr(0, 80);
        }
    }
}

TEST_F(SiteCatalog, MalformedBytesBecomeReplacementCharacters) {
    // "ok" 0xFF "é" 0xC3 (cut short) "!"
    serve_script({{"base64", "b2v/w6nDIQ=="}});
    // 0xC3 announces a second byte, but "!" cannot be one. Only the 0xC3 is replaced and the "!"
    // stays, while the complete pair C3 A9 passes through unchanged.
    EXPECT_EQ(answer(studio().url("")), "ok\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD!");
}

TEST_F(SiteCatalog, FailuresInTheirOrder) {
    // A null fault leaves the studio as it is, and an empty site stands for the studio's own
    // address. The 404 row carries a body that would pass as a script, so the status alone has to
    // decide.
    const struct {
        nlohmann::json fault;
        std::string site;
        const char* expected;
        const char* why;
    } cases[] = {
        {nullptr, "not a site", "error: The website address is not valid", "checked before anything is sent"},
        {nullptr, "https://127.0.0.1:1/", "error: Cannot reach the Quillmarsh website", "nothing listens"},
        {{{"path", "/games.js"}, {"kind", "status"}, {"status", 404}, {"body", "const GAMES = [];"}}, "",
         "error: The Quillmarsh website answered with 404 Not Found", "a failure status"},
        {{{"path", "/games.js"}, {"kind", "redirect"}, {"scheme", "http"}}, "",
         "error: Cannot reach the Quillmarsh website", "a redirect may not leave https"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(studio().reset().ok());
        if (!c.fault.is_null()) fault(c.fault);
        EXPECT_EQ(answer(c.site.empty() ? studio().url("") : c.site), c.expected) << c.why << "\n" << log_text();
    }
}

TEST_F(SiteCatalog, BodyBreakingOffGivesTheClientsOwnText) {
    // The connection drops after five bytes of the body, when the status and headers have already
    // arrived, so this is neither an unreachable site nor a failure status.
    fault({{"path", "/games.js"}, {"kind", "drop"}, {"at", "body"}, {"afterBytes", 5}});
    const std::string text = answer(studio().url(""));
    ASSERT_TRUE(text.starts_with("error: ")) << text;
    // The client's wording is not fixed here; the test only rules out the command's own sentences,
    // any of which would name the wrong cause.
    for (const char* fixed : {"Cannot reach", "answered with", "too large", "not valid"})
        EXPECT_EQ(text.find(fixed), std::string::npos) << text;
}

}  // namespace
}  // namespace qm
