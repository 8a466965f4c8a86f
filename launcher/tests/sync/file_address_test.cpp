/*
 * Checks how a server address, a game id, a version and a file path are joined into one download
 * address. Each row goes through file_address with the game id fixed as "g", and the whole result
 * is compared, so a doubled slash or a misplaced query shows as well. An address that cannot take
 * path segments must give no value, not a broken address.
 */
#include "sync/file_address.h"

#include <gtest/gtest.h>

namespace qm::sync {
namespace {

TEST(FileAddress, BuildsEncodedSegments) {
    struct Row {
        const char* server;
        const char* version;
        const char* path;
        std::optional<std::string> address;
        const char* why;
    };
    // Encoding works byte by byte: the two UTF-8 bytes c3 a9 become %C3%A9, while a slash in the
    // path still separates segments.
    const Row rows[] = {
        {"https://s.test", "1.0", "a/b.pak", "https://s.test/files/g/1.0/a/b.pak", "a server without a path"},
        {"https://s.test/", "1.0", "a", "https://s.test/files/g/1.0/a", "a final slash adds nothing"},
        {"https://s.test/api/", "1.0", "a", "https://s.test/api/files/g/1.0/a", "a path keeps its segments"},
        {"https://s.test", "1.0", "a b/caf\xc3\xa9#?%.pak", "https://s.test/files/g/1.0/a%20b/caf%C3%A9%23%3F%25.pak",
         "a space, non-ASCII bytes and reserved characters are encoded"},
        {"https://s.test", "..", "a", "https://s.test/files/g/a", "a version of .. adds no segment"},
        {"https://s.test", "v{1}", "a", "https://s.test/files/g/v%7B1%7D/a", "braces are encoded"},
        {"https://s.test/x?k=v", "1", "a", "https://s.test/x/files/g/1/a?k=v", "the query stays after the path"},
        {"mailto:someone@s.test", "1", "a", std::nullopt, "an address that takes no path segments"},
        {"not an address", "1", "a", std::nullopt, "no scheme"},
    };
    for (const auto& row : rows) EXPECT_EQ(file_address(row.server, "g", row.version, row.path), row.address) << row.why;
}

}  // namespace
}  // namespace qm::sync
