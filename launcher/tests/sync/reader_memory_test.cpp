// What reading a state or metadata file costs in memory when the text holds millions of
// values that no record reads. The global allocation operators are replaced in this program
// to count the bytes held.
#include <gtest/gtest.h>

#include <string>

#include "allocation_count.h"
#include "core/installed_game.h"
#include "core/settings.h"
#include "sync/manifest.h"
#include "sync/verified_cache.h"

namespace qm::sync {
namespace {

const std::string kSum(64, 'a');

// An array of `count` zeros ended by a fraction.
std::string tiny_values(std::size_t count) {
    std::string text = "[";
    text.reserve(count * 2 + 8);
    for (std::size_t i = 0; i < count; ++i) text += "0,";
    return text + "0.5]";
}

TEST(ReaderMemory, ValuesThatNoRecordReadsAreNotKept) {
    const std::string skipped = tiny_values(2'000'000);
    const std::string file = R"({"path":"a","size":1,"sha256":")" + kSum + R"("})";
    const std::string head = R"("gameId":"g","version":"1","executable":"e","totalSize":1,)";
    const struct {
        std::string text;
        bool (*read)(const std::string&);
        const char* why;
    } cases[] = {
        {"{" + head + R"("files":[)" + file + R"(],"notes":)" + skipped + "}",
         [](const std::string& t) { return parse_manifest(t).ok(); }, "a manifest member that is no field"},
        {"{" + head + R"("files":[{"path":"a","size":1,"x":)" + skipped + R"(,"sha256":")" + kSum + R"("}]})",
         [](const std::string& t) { return parse_manifest(t).ok(); }, "a member of a file record that is no field"},
        {R"({"a":{"size":1,"modified":2,"x":)" + skipped + R"(,"sha256":"x"}})",
         [](const std::string& t) { return parse_verified_cache(t).ok(); }, "a member of a verified record"},
        {R"({"g":{"gameId":"g","title":"T","version":"1","executable":"run","installPath":"/p","sizeBytes":1,)"
         R"("installedAt":2,"x":)" + skipped + "}}",
         [](const std::string& t) { return parse_installed_games(t).ok(); }, "a member of an installed record"},
        {R"({"installDir":"/g","x":)" + skipped + "}", [](const std::string& t) { return parse_settings(t).ok(); },
         "a settings member"},
    };
    for (const auto& c : cases) {
        const std::size_t before = testing::held_bytes.load();
        testing::reset_peak();
        ASSERT_TRUE(c.read(c.text)) << c.why;
        // A tree of every value took about fifty times the text.
        EXPECT_LT(testing::peak_since(before), c.text.size() / 4) << c.why;
    }
}

// `record` again and again: one checksum with one size, no path inside another.
std::string release_of(const std::string& record, std::size_t count) {
    std::string text = R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[)";
    text.reserve(text.size() + count * (record.size() + 1) + 2);
    for (std::size_t i = 0; i < count; ++i) (text += record) += ',';
    text.back() = ']';
    return text + '}';
}

// Records the manifest keeps: each costs its texts and a few numbers, never a string object
// per field, whatever form the records take.
TEST(ReaderMemory, KeptFileRecordsStayWithinFewTimesTheText) {
    constexpr std::size_t kRecords = 300'000;
    std::string long_path;
    for (std::size_t i = 0; i < 2'000'000; ++i) long_path += "a/";
    const struct {
        std::string text;
        std::size_t times;  // the most held, in times the text
        const char* why;
    } cases[] = {
        {release_of(R"(["",0,""])", kRecords), 4, "empty values as arrays, the smallest record"},
        {release_of(R"({"path":"","size":0,"sha256":""})", kRecords), 4, "empty values as objects"},
        {release_of(R"({"sha256":"a","path":"b","size":1})", kRecords), 4, "the checksum before the path"},
        {release_of(R"(["a/b",1,"c"])", kRecords), 4, "short values as arrays"},
        // The checksum after a path of the whole text must not double the buffer both share.
        {release_of(R"({"path":")" + long_path + R"(a","size":1,"sha256":")" + kSum + R"("})", 1), 2,
         "one path of nearly the whole text"},
    };
    for (const auto& c : cases) {
        const std::size_t before = testing::held_bytes.load();
        testing::reset_peak();
        {
            auto read = parse_manifest(c.text);
            ASSERT_TRUE(read.ok()) << c.why << ": " << read.error().message;
        }
        // One string object per field took 13.5 times the text of the smallest records.
        EXPECT_LE(testing::peak_since(before), c.text.size() * c.times) << c.why;
    }
}

}  // namespace
}  // namespace qm::sync
