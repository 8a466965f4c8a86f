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

// Records the manifest keeps: each costs its texts and a few numbers, never a string object
// per field, whatever form the records take.
TEST(ReaderMemory, KeptFileRecordsStayWithinFourTimesTheText) {
    const std::string head = R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[)";
    const struct {
        std::string record;
        const char* why;
    } cases[] = {
        {R"(["",0,""])", "empty values as arrays, the smallest record"},
        {R"({"path":"","size":0,"sha256":""})", "empty values as objects"},
        {R"({"sha256":"a","path":"b","size":1})", "the checksum before the path"},
        {R"(["a/b",1,"c"])", "short values as arrays"},
    };
    for (const auto& c : cases) {
        std::string text = head;
        constexpr std::size_t kRecords = 300'000;
        text.reserve(head.size() + kRecords * (c.record.size() + 1) + 16);
        for (std::size_t i = 0; i < kRecords; ++i) (text += c.record) += ',';
        // The same record throughout: one checksum with one size, no path inside another.
        text.back() = ']';
        text += '}';
        const std::size_t before = testing::held_bytes.load();
        testing::reset_peak();
        {
            auto read = parse_manifest(text);
            ASSERT_TRUE(read.ok()) << c.why << ": " << read.error().message;
            ASSERT_EQ(read->files.size(), kRecords) << c.why;
        }
        // One string object per field took 13.5 times the text of the smallest records.
        EXPECT_LE(testing::peak_since(before), text.size() * 4) << c.why;
    }
}

}  // namespace
}  // namespace qm::sync
