/*
 * Feeds JSON text straight to parse_update_feed, without any network, and checks which release
 * comes out or which failure is reported. One table covers both outcomes, and a row's url decides
 * which of them is expected. A separate test covers the optional notes and date, whose values the
 * table does not check.
 */
#include "shell/updater/update_feed.h"

#include <gtest/gtest.h>

namespace qm::shell {
namespace {

// A row sets either url or error and leaves the other null. The test branches on url, so a row
// with both would have its error ignored.
struct FeedCase {
    const char* feed;
    const char* url;    // expected, when the feed is read
    const char* error;  // a part of the expected failure, when it is not
    const char* why;
};

// Rows that succeed must use version 0.7.0 and signature c2ln, because the test compares against
// those fixed values. Where a feed offers a second download, that one has another url and
// signature, so picking the wrong entry shows up in both fields.
const FeedCase kFeeds[] = {
    {R"({"version":"0.7.0","notes":"n","pub_date":"2026-12-01T00:00:00Z","url":"https://s/top","signature":"c2ln"})",
     "https://s/top", nullptr, "download at the top level"},
    {R"({"version":"0.7.0","platforms":{"windows-x86_64":{"url":"https://s/w","signature":"x"},
        "linux-x86_64":{"url":"https://s/l","signature":"c2ln"}}})",
     "https://s/l", nullptr, "this platform's entry among others"},
    {R"({"version":"0.7.0","url":"https://s/top","signature":"t","platforms":{"linux-x86_64":{"url":"https://s/l","signature":"c2ln"}}})",
     "https://s/l", nullptr, "platforms wins over the top level"},
    {R"({"version":"0.7.0","notes":null,"url":"https://s/top","signature":"c2ln"})", "https://s/top", nullptr,
     "null notes are no notes"},
    {R"({"version":"0.7.0","platforms":{"windows-x86_64":{"url":"https://s/w","signature":"x"}}})", nullptr,
     "no release for linux-x86_64", "no entry for this platform"},
    {R"({"version":"0.7.0","platforms":{}})", nullptr, "no release for linux-x86_64", "an empty platforms"},
    {R"({"version":"0.7.0","platforms":[]})", nullptr, "platforms is not an object", "platforms as a list"},
    {R"({"version":"0.7.0","platforms":{"linux-x86_64":"https://s/l"}})", nullptr, "is not an object",
     "an entry that is not an object"},
    {R"({"notes":"n","url":"https://s/top","signature":"c2ln"})", nullptr, "has no version", "no version"},
    {R"({"version":"0.7.0","signature":"c2ln"})", nullptr, "has no url", "no url"},
    {R"({"version":"0.7.0","platforms":{"linux-x86_64":{"url":"https://s/l"}}})", nullptr, "has no signature",
     "no signature in the platform entry"},
    {R"({"version":7,"url":"https://s/top","signature":"c2ln"})", nullptr, "version is not a text",
     "a number as version"},
    {R"({"version":"0.7.0","notes":["a"],"url":"https://s/top","signature":"c2ln"})", nullptr,
     "notes is not a text", "a list as notes"},
    {R"({"version":"0.7.0","pub_date":1,"url":"https://s/top","signature":"c2ln"})", nullptr,
     "pub_date is not a text", "a number as pub_date"},
    {R"({"version":"0.7.0","url":{"href":"https://s"},"signature":"c2ln"})", nullptr, "url is not a text",
     "an object as url"},
    {R"(["0.7.0"])", nullptr, "not a JSON object", "a list"},
    {R"(<html>502 Bad Gateway</html>)", nullptr, "not a JSON object", "an error page"},
    {R"({"version":"0.7.0",)", nullptr, "not a JSON object", "cut short"},
};

TEST(UpdateFeed, ReadsTheReleaseForThisPlatform) {
    for (const auto& row : kFeeds) {
        // The rows name linux-x86_64 in their feeds and expected messages, so they depend on
        // kUpdatePlatform being that platform.
        auto release = parse_update_feed(row.feed, kUpdatePlatform);
        if (row.url) {
            // Stops before the release is dereferenced when parsing failed, and prints the
            // parser's own message.
            ASSERT_TRUE(release) << row.why << ": " << release.error().message;
            EXPECT_EQ(release->url, row.url) << row.why;
            EXPECT_EQ(release->version, "0.7.0") << row.why;
            EXPECT_EQ(release->signature, "c2ln") << row.why;
        } else {
            ASSERT_FALSE(release) << row.why;
            // Looks for a part of the message, so the wording around it may change without
            // breaking the row.
            EXPECT_NE(release.error().message.find(row.error), std::string::npos)
                << row.why << ": " << release.error().message;
        }
    }
}

// Notes and date may be left out of a feed. When they are, the release must hold no value for
// them, which is different from holding an empty text.
TEST(UpdateFeed, KeepsNotesAndDateWhenGiven) {
    auto full = parse_update_feed(
        R"({"version":"0.7.0","notes":"Faster","pub_date":"2026-12-01T00:00:00Z","url":"https://s","signature":"c"})",
        kUpdatePlatform);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->notes, "Faster");
    EXPECT_EQ(full->pub_date, "2026-12-01T00:00:00Z");

    auto bare = parse_update_feed(R"({"version":"0.7.0","url":"https://s","signature":"c"})", kUpdatePlatform);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->notes);
    EXPECT_FALSE(bare->pub_date);
}

}  // namespace
}  // namespace qm::shell
