/*
 * Compares the complete policy text that content_security_policy builds from a parsed
 * configuration and a page path. The first test varies the page and the handling of development
 * sources over a small configuration, the second uses the launcher's own configuration. Because
 * whole strings are compared, the order of directives, sources and hashes and the separators
 * between them are all part of what is checked.
 */
#include <gtest/gtest.h>

#include "config_fixture.h"
#include "shell/config.h"

namespace qm::shell {
namespace {

// Uses EXPECT because the ASSERT macros return without a value and so only fit functions returning
// void. Development sources are kept or dropped while parsing, not when the policy is built, so
// each row needs a configuration of its own.
Config fixture_context(DevSources dev) {
    auto config = parse_config(testing::kSmallConfig, testing::fixture_assets(), dev);
    EXPECT_TRUE(config.ok()) << config.error().message;
    return std::move(config).value();
}

// The first and third rows differ only in the page: the hash of I's belongs to /index.html and is
// absent for plain.html, while the A and B hashes come from the table's script list and stay for
// every page.
TEST(ContentSecurityPolicy, AddsTableAndPageHashesToScriptSrc) {
    const struct {
        DevSources dev;
        const char* page;
        const char* policy;
        const char* why;
    } cases[] = {
        {DevSources::Keep, "/index.html",
         "default-src 'self'; "
         "script-src 'self' 'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=' "
         "'sha256-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB=' 'sha256-IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII='; "
         "connect-src 'self' https://api.example http://localhost:8080; "
         "object-src 'none'",
         "the page's inline hash follows the table's, the development source follows connect-src"},
        {DevSources::Drop, "/index.html",
         "default-src 'self'; "
         "script-src 'self' 'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=' "
         "'sha256-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB=' 'sha256-IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII='; "
         "connect-src 'self' https://api.example; "
         "object-src 'none'",
         "a released build drops the development source"},
        {DevSources::Keep, "plain.html",
         "default-src 'self'; "
         "script-src 'self' 'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=' "
         "'sha256-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB='; "
         "connect-src 'self' https://api.example http://localhost:8080; "
         "object-src 'none'",
         "a page without inline scripts, named without its leading slash"},
        {DevSources::Keep, "/unknown.html",
         "default-src 'self'; "
         "script-src 'self' 'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=' "
         "'sha256-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB='; "
         "connect-src 'self' https://api.example http://localhost:8080; "
         "object-src 'none'",
         "a page the table has no list for still gets the script hashes"},
    };
    for (const auto& c : cases) EXPECT_EQ(content_security_policy(fixture_context(c.dev), c.page), c.policy) << c.why;
}

TEST(ContentSecurityPolicy, RealConfigurationGivesTheTenDirectivesInOrder) {
    // With an empty asset table there are no hashes to add, so script-src is expected to hold
    // 'self' alone even for /index.html.
    auto config = parse_config(testing::read_text(QM_TEST_SHELL_CONFIG), AssetTable{}, DevSources::Keep);
    ASSERT_TRUE(config.ok()) << config.error().message;
    // The API server comes from a build macro and is joined in at its place within connect-src.
    // The first piece is made a std::string so that + joins texts.
    EXPECT_EQ(content_security_policy(*config, "/index.html"),
              std::string("default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
                          "img-src 'self' data: blob: https: http:; connect-src 'self' ipc: http://ipc.localhost ") +
                  QM_TEST_API_SERVER +
                  " http://localhost:8080; font-src 'self' data:; object-src 'none'; base-uri 'self'; "
                  "form-action 'none'; frame-ancestors 'none'");
}

}  // namespace
}  // namespace qm::shell
