// Reading the header lines that curl hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/http/header_block.h"

namespace qm::http {
namespace {

// Feeds header lines one at a time to a HeaderBlock and compares what it collected with the
// expected headers. read() stands in for curl: it passes each line with its line ending and
// gathers the results in a Block, which the test checks case by case. All lines of a case go to
// the same HeaderBlock, so one case can span a redirect and the answer after it.
struct Block {
    Headers headers;
    bool has_location = false;
    // Set by the first line that ends a block and not cleared by a later block.
    bool ended = false;
};

Block read(const std::vector<std::string>& lines) {
    HeaderBlock block;
    Block out;
    for (const auto& line : lines)
        if (block.add(line) == HeaderBlock::Line::End) out.ended = true;
    // Asked before take(), so that the answer does not depend on what take() leaves behind.
    out.has_location = block.has_location();
    out.headers = block.take();
    return out;
}

TEST(HeaderBlock, ReadsHeaderLinesAsHttpWritesThem) {
    const struct {
        const char* why;
        std::vector<std::string> lines;
        Headers headers;
        // Concerns the last block only: in the redirect case the 302 has a Location but the 200
        // after it has none, so false is expected.
        bool has_location;
    } cases[] = {
        {"white space around names and values is not part of them",
         {"HTTP/1.1 200 OK\r\n", "Content-Type :  text/plain \t\r\n", "\r\n"}, {{"Content-Type", "text/plain"}}, false},
        {"a value keeps its inner colons and spaces",
         {"HTTP/1.1 200 OK\r\n", "Link: <https://x/y>; rel=\"a b\"\r\n", "\r\n"}, {{"Link", "<https://x/y>; rel=\"a b\""}}, false},
        {"a folded line continues the value before it",
         {"HTTP/1.1 200 OK\r\n", "X-A: one\r\n", " \ttwo\r\n", "\r\n"}, {{"X-A", "one two"}}, false},
        {"an empty value is kept", {"HTTP/1.1 200 OK\r\n", "X-Empty:\r\n", "\r\n"}, {{"X-Empty", ""}}, false},
        {"a line without a colon is no header", {"HTTP/1.1 200 OK\r\n", "garbage\r\n", "\r\n"}, {}, false},
        {"a new status line starts a new block, as after a redirect",
         {"HTTP/1.1 302 Found\r\n", "Location: /next\r\n", "\r\n", "HTTP/1.1 200 OK\r\n", "X-Final: 1\r\n", "\r\n"},
         {{"X-Final", "1"}}, false},
        {"a Location names where curl goes next, in any letter case",
         {"HTTP/1.1 302 Found\r\n", "LOCATION: /next\r\n", "\r\n"}, {{"LOCATION", "/next"}}, true},
        {"an empty Location leads nowhere", {"HTTP/1.1 302 Found\r\n", "Location: \r\n", "\r\n"}, {{"Location", ""}}, false},
        {"bare line feeds end lines too", {"HTTP/1.1 200 OK\n", "X-A: 1\n", "\n"}, {{"X-A", "1"}}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        const Block block = read(row.lines);
        EXPECT_TRUE(block.ended);
        EXPECT_EQ(block.has_location, row.has_location);
        // Ends the test on a wrong count, since the loop below indexes block.headers up to the
        // expected size.
        ASSERT_EQ(block.headers.size(), row.headers.size());
        for (size_t i = 0; i < row.headers.size(); ++i) {
            // Letter case counts here: LOCATION is recognised as a Location but must keep its own
            // spelling.
            EXPECT_EQ(block.headers[i].name, row.headers[i].name);
            EXPECT_EQ(block.headers[i].value, row.headers[i].value);
        }
    }
}

}  // namespace
}  // namespace qm::http
