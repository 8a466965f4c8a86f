/*
 * Feeds hand-built JSON text to parse_manifest and checks either the record it returns or a part
 * of its error message. Small helpers assemble the text from raw pieces, so a test can place a
 * malformed number, an escape or a broken entry exactly where it wants it. Most tests are tables
 * of texts that run through one shared loop. They cover both written forms, the syntax and key
 * rules, integer ranges, nesting depth, conflicts between listed files, and stopping on request.
 */
#include <gtest/gtest.h>

#include <string>

#include "sync/manifest.h"

namespace qm::sync {
namespace {

const std::string kSumA(64, 'a');
const std::string kSumB(64, 'b');

// The arguments are pasted in unescaped and the size is text, so a caller can pass "1e3" as a
// number or a backslash escape in a path. The defaults give every entry the same checksum and
// size, which lets several entries stand together without breaking the rule of one size per
// checksum.
std::string entry(const std::string& path, const std::string& size = "4", const std::string& sha = kSumA) {
    return R"({"path":")" + path + R"(","size":)" + size + R"(,"sha256":")" + sha + R"("})";
}

// The total stays 10 unless a test sets it, even where the files add up to 4 or there are none.
// Those texts are still accepted, so reading does not compare the total with the sizes.
std::string manifest(const std::string& files, const std::string& total = "10") {
    return R"({"gameId":"moss","version":"1.2","executable":"bin/moss","totalSize":)" + total + R"(,"files":[)" +
           files + "]}";
}

// For 3 levels this gives "[[[]]]": the innermost array is empty, so the depth equals `levels`.
std::string nested_arrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

struct Case {
    std::string text;
    bool ok;
    std::string error;  // a part of the message, when refused
    std::string why;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        auto result = parse_manifest(c.text);
        // A wrong verdict ends the whole table here, because the lines below may call error() only
        // on a refused text. A wrong message is merely recorded, and the next case still runs.
        ASSERT_EQ(result.ok(), c.ok) << c.why << (result.ok() ? "" : ": " + result.error().message);
        if (!c.ok) {
            EXPECT_NE(result.error().message.find(c.error), std::string::npos) << c.why << ": " << result.error().message;
        }
    }
}

TEST(ManifestReader, ReadsBothFormsWithKeysInAnyOrder) {
    const Manifest expected{"moss", "1.2", "bin/moss", 10, {{"bin/moss", 4, kSumA}, {"data/x.pak", 6, kSumB}}};
    const std::string texts[] = {
        manifest(entry("bin/moss") + "," + entry("data/x.pak", "6", kSumB)),
        R"({"files":[{"sha256":")" + kSumA + R"(","size":4,"path":"bin/moss"},["data/x.pak",6,")" + kSumB +
            R"("]],"totalSize":10,"executable":"bin/moss","version":"1.2","gameId":"moss"})",
        R"(["moss","1.2","bin/moss",10,[["bin/moss",4,")" + kSumA + R"("],["data/x.pak",6,")" + kSumB + R"("]]])",
        R"({"gameId":"moss","notes":{"a":[1,2,{"b":null}]},"version":"1.2","executable":"bin/moss","totalSize":10,)"
        R"("files":[{"path":"bin/moss","size":4,"mode":"0755","sha256":")" + kSumA + R"("},)" +
            entry("data/x.pak", "6", kSumB) + "]}",
        manifest(R"({"size":4,"sha256":")" + kSumA + R"(","path":"bin\/mo\u0073s"},{"sha256":")" + kSumB +
                 R"(","path":"data/x.pak","size":6})"),
    };
    for (const auto& text : texts) {
        auto result = parse_manifest(text);
        ASSERT_TRUE(result.ok()) << text << ": " << result.error().message;
        EXPECT_EQ(result.value(), expected) << text;
    }
}

TEST(ManifestReader, RefusesWhatBreaksTheRecordRules) {
    const std::string one = entry("a");
    expect_cases({
        {manifest(one), true, "", "the plain form"},
        {manifest(""), true, "", "a release without files"},
        {manifest(one) + "\n   \t\r", true, "", "white space after the closing brace"},
        {" \n" + manifest(one), true, "", "white space before the value"},
        {manifest(one) + "x", false, "invalid JSON", "anything else after the value"},
        {"\xEF\xBB\xBF" + manifest(one), false, "byte-order mark", "a byte-order mark is not white space"},
        {"", false, "invalid JSON", "empty text"},
        {"   ", false, "invalid JSON", "only white space"},
        {"null", false, "expected struct Manifest", "not a record"},
        {R"({"gameId":"moss","version":"1","version":"2","executable":"e","totalSize":1,"files":[]})", false,
         "duplicate field `version`", "a record key given twice"},
        {R"({"gameId":"moss","version":"1.2","executable":null,"totalSize":1,"files":[]})", false,
         "invalid type: null, expected a string", "executable as null"},
        {R"({"gameId":"moss","version":1.2,"executable":"e","totalSize":1,"files":[]})", false, "expected a string",
         "a number where text belongs"},
        {R"({"GameId":"moss","version":"1.2","executable":"e","totalSize":1,"files":[]})", false,
         "missing field `gameId`", "keys match with case: GameId is an unknown key"},
        {R"({"gameId":"moss","version":"1.2","totalSize":1,"files":[]})", false, "missing field `executable`",
         "a record key missing"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[],"x":1,"x":2})", true, "",
         "an unknown key may repeat: it is skipped"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[],})", false, "invalid JSON",
         "a trailing comma in an object"},
        {manifest(one + ","), false, "invalid JSON", "a trailing comma in an array"},
        {manifest(R"({"path":"a","size":4})"), false, "missing field `sha256`", "one entry without its checksum"},
        {manifest(R"(["a",4])"), false, "invalid length 2, expected struct ManifestFile with 3 elements",
         "an entry array of two"},
        {manifest(R"(["a",4,")" + kSumA + R"(",1])"), false, "invalid length 4", "an entry array of four"},
        {R"(["g","1","e",1])", false, "invalid length 4, expected struct Manifest with 5 elements", "four values"},
        {R"(["g","1","e",1,[],"x"])", false, "invalid length 6", "six values"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":{}})", false,
         "invalid type: map, expected a sequence", "files as an object"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":null})", false, "expected a sequence",
         "files as null"},
        {manifest("5"), false, "expected struct ManifestFile", "an entry that is no record"},
        {manifest(entry("a\x01")), false, "invalid JSON", "a raw control character in a string"},
        {manifest(entry("\xC3\x28")), false, "invalid JSON", "invalid UTF-8 in a string"},
        {manifest(entry("a\\u0000b")), true, "", "an escaped NUL reads; the path rule refuses it later"},
        {manifest(entry("caf\\u00e9")), true, "", "escapes are decoded"},
    });
}

TEST(ManifestReader, SizesArePlainUnsigned64BitIntegers) {
    const std::string one = entry("a");
    std::vector<Case> cases;
    const struct {
        const char* number;
        bool ok;
        const char* why;
    } numbers[] = {
        {"0", true, "zero"},
        {"18446744073709551615", true, "2^64 - 1 fits"},
        {"18446744073709551616", false, "2^64 does not fit"},
        {"12.0", false, "a fraction, even a whole one"},
        {"1e3", false, "an exponent"},
        {"-1", false, "a negative number"},
        {"-0", false, "a minus sign on zero"},
        {"012", false, "a leading zero"},
        {"\"12\"", false, "a number in a string"},
    };
    // Each number is tried twice, once as the total and once as a file's size, so both fields must
    // keep the same range and the same messages.
    for (const auto& n : numbers) {
        // "012" is not a JSON number at all, so the syntax is refused first. The other refused
        // texts are well-formed JSON values, and the complaint is about their type or range.
        const std::string error = n.ok ? "" : (std::string(n.number) == "012" ? "invalid JSON" : "expected u64");
        cases.push_back({manifest(one, n.number), n.ok, error, std::string("totalSize: ") + n.why});
        cases.push_back({manifest(entry("a", n.number)), n.ok, error, std::string("size: ") + n.why});
    }
    expect_cases(cases);
}

TEST(ManifestReader, NestingStopsAt127LevelsAlsoInSkippedValues) {
    // The manifest object is the first level; the skipped value adds the rest.
    const auto with_extra = [](int levels) {
        // The nested arrays sit under the unknown key "x", so the limit has to hold even for a
        // value whose content is thrown away. With 126 arrays inside the manifest object the depth
        // is 127, the last one allowed.
        return R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[],"x":)" +
               nested_arrays(levels) + "}";
    };
    expect_cases({
        {with_extra(126), true, "", "127 levels in all"},
        {with_extra(127), false, "nesting is deeper than 127", "128 levels in all"},
        {with_extra(400), false, "nesting is deeper", "far too deep is refused, not a crash"},
    });
}

TEST(ManifestReader, RefusesAReleaseNoFolderCouldHold) {
    // The entries of the nesting cases share one checksum and one size, so only their paths can
    // cause a refusal. Accepted neighbours mark the boundary: "ab/c" starts with "a" but is not
    // inside it, since the match must end at a '/'. In the last cases the sizes decide: 4 and 5
    // under one checksum are refused, 4 and 4 are accepted.
    expect_cases({
        {manifest(entry("a") + "," + entry("a/b")), false, "\"a/b\" lies inside another listed file",
         "a file and a file beneath it"},
        {manifest(entry("a/b/c") + "," + entry("a/b")), false, "\"a/b/c\" lies inside",
         "the deeper path first: order does not matter"},
        {manifest(entry("Data") + "," + entry("data/x")), false, "lies inside",
         "a folder and a file whose names differ only in letter case"},
        {manifest(entry("a") + "," + entry("ab/c")), true, "", "a name that merely begins like a file's"},
        {manifest(entry("Sixteen.Bytes/Ok") + "," + entry("sixteen.bytes/ok/Deeper/x.pak")), false, "lies inside",
         "folders found at any length, in any letter case"},
        {manifest(entry("seven/b") + "," + entry("seven/b.pak/c")), true, "", "a folder that merely begins like a file"},
        {manifest(entry("n/" + std::string(5000, 'n')) + "," + entry("n")), true, "",
         "a path too long for any file system is left out of the search: the engine refuses it by name"},
        {manifest(entry("a/b") + "," + entry("a/c")), true, "", "two files in one folder"},
        {manifest(entry("a", "4", kSumA) + "," + entry("b", "5", kSumA)), false, "is listed with two sizes",
         "one checksum, two sizes: one staged file cannot be both"},
        {manifest(entry("a", "4", kSumA) + "," + entry("b", "5", std::string(64, 'A'))), false,
         "is listed with two sizes", "checksums compare without letter case"},
        {manifest(entry("a", "4", kSumA) + "," + entry("b", "4", kSumA)), true, "",
         "one content under two paths, one size"},
        {manifest(entry("a", "4", kSumA) + "," + entry("a", "4", kSumB)), true, "",
         "a path given twice reads; the engine's check names it"},
    });
}

TEST(ManifestReader, StopsBetweenFilesWhenInterrupted) {
    const std::string text = manifest(entry("a") + "," + entry("b"));
    int asked = 0;
    // The callback answers false the first time and true the second. A reader that asked fewer
    // than twice for these two files would finish normally, and the next assertion would fail.
    const auto read = parse_manifest(text, [&] { return ++asked == 2; });
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, kInterrupted);
    // The same text with a callback that never stops it must read, which shows that the refusal
    // above came from the interruption alone.
    EXPECT_TRUE(parse_manifest(text, [] { return false; }).ok());
}

}  // namespace
}  // namespace qm::sync
