/*
 * Checks the rule that decides whether an address belongs to the launcher's own page, and the
 * function that builds such addresses. Scheme and host must match as a whole, apart from letter
 * case, and nothing else may stand in the authority; path, query and fragment are free. The last
 * test feeds a built address back into the check, so that the two cannot drift apart.
 */
#include "shell/app_origin.h"

#include <gtest/gtest.h>

namespace qm::shell {
namespace {

TEST(AppOrigin, MatchesOnlyOurSchemeAndHostExactly) {
    const struct {
        const char* uri;
        bool ours;
        const char* why;
    } cases[] = {
        {"quillmarsh://localhost/index.html", true, "the page itself"},
        {"quillmarsh://localhost", true, "no path at all"},
        {"quillmarsh://localhost?season=xmas", true, "a query right after the host"},
        {"quillmarsh://localhost#top", true, "a fragment right after the host"},
        {"QuillMarsh://LOCALHOST/index.html", true, "scheme and host compare without letter case"},
        {"quillmarsh://localhost.evil.example/", false, "a host that merely starts with ours"},
        {"quillmarsh://evil.example/localhost", false, "our host in the path of another"},
        {"quillmarsh://user@localhost/", false, "user information makes it another authority"},
        {"quillmarsh://localhost:8080/", false, "a port makes it another origin"},
        {"quillmarsh:/localhost/index.html", false, "no authority"},
        {"http://localhost/index.html", false, "the right host over another scheme"},
        {"quillmarshx://localhost/", false, "a scheme that merely starts with ours"},
        {"about:blank", false, "an empty document has no origin of ours"},
        {"", false, "no address"},
    };
    // The reason and the address are printed with a mismatch, and the remaining rows still run.
    for (const auto& c : cases) EXPECT_EQ(is_app_origin(c.uri), c.ours) << c.why << ": " << c.uri;
}

TEST(AppOrigin, BuildsAddressesThatItAccepts) {
    // A leading slash is optional: both forms end up with exactly one slash after the host.
    EXPECT_EQ(app_url("index.html"), "quillmarsh://localhost/index.html");
    EXPECT_EQ(app_url("/assets/index.js"), "quillmarsh://localhost/assets/index.js");
    EXPECT_TRUE(is_app_origin(app_url("index.html")));
}

}  // namespace
}  // namespace qm::shell
