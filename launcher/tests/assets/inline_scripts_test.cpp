// The generator's scan for inline scripts, and the hash sources it writes for them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/csp_hash.h"
#include "assets/inline_scripts.h"

namespace {

using qm::assets::inline_scripts;
using Texts = std::vector<std::string>;

TEST(InlineScripts, FindsTheTextOfEveryScriptWithoutSource) {
    // An empty list and a list with one empty string mean different things here: an external
    // script adds nothing, while <script></script> adds "". The line break row matters for
    // hashing, since the hash must cover the text as a browser sees it. There "\r\n" becomes one
    // LF, not two, and a lone "\r" becomes one as well.
    struct Case {
        std::string html;
        Texts scripts;
        const char* why;
    } cases[] = {
        {"<!doctype html><html><body><div id=\"root\"></div></body></html>", {}, "no script"},
        {"<script type=\"module\" crossorigin src=\"/assets/index-CibOOnzD.js\"></script>", {}, "an external script"},
        {"<script src=\"/a.js\">\n  ignored();\n</script>", {}, "text beside a source is never run"},
        {"<script src>x()</script>", {}, "a bare src attribute still makes it external"},
        {"<script SRC='/a.js'></script>", {}, "attribute names ignore letter case"},
        {"<script>alert('Hello, world.');</script>", {"alert('Hello, world.');"}, "a plain inline script"},
        {"<SCRIPT type=module>go()</Script >", {"go()"}, "tag names ignore letter case"},
        {"<script data-src=\"/a.js\">a()</script>", {"a()"}, "an attribute that merely ends in src"},
        {"<script data-x=\"src\">b()</script>", {"b()"}, "src as an attribute value"},
        {"<script data-x=\"a > b\">c()</script>", {"c()"}, "a quoted > does not close the tag"},
        {"<script>var s = '<div>';</script>", {"var s = '<div>';"}, "markup inside script text"},
        {"<scripts>x</scripts><script-x>y</script-x>", {}, "other element names that begin with script"},
        {"<!-- <script>old()</script> -->", {}, "a commented-out script"},
        {"<script></script>", {""}, "an empty inline script"},
        {"<script>\r\na();\rb();\r\n</script>", {"\na();\nb();\n"}, "line breaks become LF as a parser reads them"},
        {"<script>one()</script><p><script src=/x.js></script><script>two()</script>", {"one()", "two()"},
         "several, in document order"},
        {"<script>unclosed()", {"unclosed()"}, "text runs to the end without an end tag"},
        {"<p>a <script", {}, "a start tag cut off by the end is no element"},
    };
    // Comparing whole lists checks the number and order of the scripts along with their text. A
    // failure does not stop the loop, so one run reports each row that is wrong.
    for (const Case& c : cases) EXPECT_EQ(inline_scripts(c.html), c.scripts) << c.why;
}

TEST(CspSha256, WritesAQuotedSha256SourceWithPaddedBase64) {
    // The row with a NUL builds its string with an explicit length of 3. Built from the plain
    // literal, it would end at the NUL and hash "a" alone.
    struct Case {
        std::string text;
        std::string source;
        const char* why;
    } cases[] = {
        {"", "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='", "the empty text"},
        {"alert('Hello, world.');", "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='",
         "standard Base64 keeps + and /"},
        {std::string("a\0b", 3), "'sha256-WbJxrhu8sdMdQZKYF/Sxb7Q5608xUgta0dXOmJIKcTg='", "bytes after a NUL count"},
    };
    for (const Case& c : cases) {
        const auto source = qm::assets::csp_sha256(c.text);
        // Reading the value needs a successful result, so a failure ends the test here.
        ASSERT_TRUE(source.ok()) << c.why;
        EXPECT_EQ(source.value(), c.source) << c.why;
        // The length is fixed whatever the text: a quote, the 7 characters of "sha256-", 44 of
        // padded Base64 for 32 bytes, and the closing quote, so 1 + 7 + 44 + 1 = 53.
        EXPECT_EQ(source.value().size(), 53u) << c.why;
    }
}

}  // namespace
