/*
 * Feeds JSON text to parse_verified_cache and checks what comes back: either a map from path to
 * size, modified time and checksum, or an error. A table pairs texts with the expected verdict,
 * and two further tests pin down how path keys are treated.
 */
#include <gtest/gtest.h>

#include <string>

#include "sync/verified_cache.h"

namespace qm::sync {
namespace {

const std::string kSum(64, 'c');

TEST(VerifiedCacheReader, AnyBrokenRuleRefusesTheWholeFile) {
    // The row cut short keeps 20 characters of this record, so it ends right after the key
    // "modified", with no value and no closing braces.
    const std::string good = R"({"size":4,"modified":17,"sha256":")" + kSum + R"("})";
    const struct {
        std::string text;
        bool ok;
        // Compared only when ok is true; refused rows carry 0 as filler.
        std::size_t entries;
        const char* why;
    } cases[] = {
        {"{}", true, 0, "an empty cache"},
        {R"({"a":)" + good + R"(,"b/c":)" + good + "}", true, 2, "two entries"},
        {R"({"a":[4,17,")" + kSum + R"("]})", true, 1, "a record in array form"},
        {R"({"a":{"size":4,"modified":17,"sha256":")" + kSum + R"(","mode":7}})", true, 1, "an unknown key skipped"},
        {"", false, 0, "an empty file"},
        {R"({"a":)" + good.substr(0, 20), false, 0, "a file cut short"},
        {"[" + good + "]", false, 0, "an array is not a cache"},
        {R"({"a":)" + good + R"(,"b":{"size":4,"sha256":")" + kSum + R"("}})", false, 0,
         "one entry without modified spoils the rest"},
        {R"({"a":[4,17]})", false, 0, "a record array of two"},
        {R"({"a":{"size":-1,"modified":17,"sha256":""}})", false, 0, "a negative size"},
        {R"({"a":{"size":4,"modified":1.5,"sha256":""}})", false, 0, "a fractional time"},
        {R"({"a":{"size":4,"size":4,"modified":1,"sha256":""}})", false, 0, "a record key twice"},
        {"\xEF\xBB\xBF{}", false, 0, "a byte-order mark"},
        {R"({"a":)" + good + "} x", false, 0, "text after the object"},
    };
    for (const auto& c : cases) {
        auto result = parse_verified_cache(c.text);
        ASSERT_EQ(result.ok(), c.ok) << c.why << (result.ok() ? "" : ": " + result.error().message);
        if (c.ok) {
            EXPECT_EQ(result->size(), c.entries) << c.why;
        }
    }
}

// Three pairs leave two entries. A key repeated inside one record is refused instead, as the table
// above shows.
TEST(VerifiedCacheReader, APathGivenTwiceKeepsTheLaterEntry) {
    auto result = parse_verified_cache(R"({"a":[1,2,"first"],"b":[3,4,"other"],"a":[5,6,"second"]})");
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result->size(), 2u);
    // The array form is read by position: size, modified, sha256.
    EXPECT_EQ(result->at("a"), (Verified{5, 6, "second"}));
}

// Folding letter case here would merge two entries, and one file's size would stand for the other.
TEST(VerifiedCacheReader, PathsAreKeptByteForByte) {
    auto result = parse_verified_cache(R"({"Data/A.pak":[1,2,"x"],"data/a.pak":[3,4,"y"]})");
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result->at("Data/A.pak").size, 1u);
    EXPECT_EQ(result->at("data/a.pak").size, 3u);
}

}  // namespace
}  // namespace qm::sync
