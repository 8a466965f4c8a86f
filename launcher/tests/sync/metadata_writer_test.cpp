/*
 * Checks the exact text written for a release manifest and for the cache of verified files. Two
 * to_json overloads build a library tree from each record, and its pretty text serves as the
 * reference. Some tests pin that reference to literal bytes, and others require to_text and the
 * part-by-part ManifestText to produce the same bytes. Reading the text back with the parsers
 * closes the circle.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/json/json_writer.h"
#include "sync/manifest.h"
#include "sync/verified_cache.h"

namespace qm::sync {
namespace {

// Upper case on purpose: a reader or writer that folded the checksum's letters would change the
// bytes compared below.
const std::string kSum(64, 'E');

// The release and the cache as the library's trees, whose pretty text the writers made
// without a tree must match.
nlohmann::ordered_json to_json(const Manifest& manifest) {
    // The ordered tree keeps keys as inserted, where the plain one would sort them and put
    // "executable" first. Starting from an explicit array makes a release without files come out
    // as [] and not as null.
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const auto& file : manifest.files)
        files.push_back({{"path", file.path}, {"size", file.size}, {"sha256", file.sha256}});
    return {{"gameId", manifest.game_id},
            {"version", manifest.version},
            {"executable", manifest.executable},
            {"totalSize", manifest.total_size},
            {"files", std::move(files)}};
}

// Starts from an explicit object so that an empty cache gives {} and not null. Entries are added
// in the map's own iteration order, which the ordered tree keeps.
nlohmann::ordered_json to_json(const VerifiedCache& cache) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [path, verified] : cache)
        out[path] = {{"size", verified.size}, {"modified", verified.modified}, {"sha256", verified.sha256}};
    return out;
}

TEST(ManifestWriter, BytesAreExactAndOnlyKnownKeysRemain) {
    // Sent with keys in another order, an extra key at both levels and a checksum in upper case.
    const std::string sent = R"({"files":[{"sha256":")" + kSum + R"(","extra":true,"size":18446744073709551615,)"
                             R"("path":"Bin/Moss \"Tale\".exe"}],"totalSize":0,"notes":"x","executable":)"
                             R"("Bin/Moss \"Tale\".exe","version":"1.2","gameId":"moss"})";
    // The size sent is 2^64 - 1, which a detour through a double would round, so its digits also
    // show that it stays an integer from reading to writing.
    auto manifest = parse_manifest(sent);
    ASSERT_TRUE(manifest.ok()) << manifest.error().message;
    EXPECT_EQ(json::pretty(to_json(manifest.value())),
              "{\n"
              "  \"gameId\": \"moss\",\n"
              "  \"version\": \"1.2\",\n"
              "  \"executable\": \"Bin/Moss \\\"Tale\\\".exe\",\n"
              "  \"totalSize\": 0,\n"
              "  \"files\": [\n"
              "    {\n"
              "      \"path\": \"Bin/Moss \\\"Tale\\\".exe\",\n"
              "      \"size\": 18446744073709551615,\n"
              "      \"sha256\": \"" + kSum + "\"\n"
              "    }\n"
              "  ]\n"
              "}");
}

// The string with a leading NUL needs its explicit length of 4, since a plain literal would end at
// the first byte and test nothing.
TEST(ManifestWriter, EscapesOnlyQuotesBackslashesAndControls) {
    const struct {
        std::string text;
        std::string written;
        const char* why;
    } cases[] = {
        {"a\"b\\c", R"("a\"b\\c")", "quote and backslash"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")", "the five short escapes"},
        {std::string("\0\x01\x0B\x1F", 4), R"("\u0000\u0001\u000b\u001f")", "other controls as lowercase \\u"},
        {"a/b", R"("a/b")", "the solidus stays"},
        {"\x7F", "\"\x7F\"", "DEL is not below 32"},
        {"caf\xC3\xA9 \xE6\x97\xA5", "\"caf\xC3\xA9 \xE6\x97\xA5\"", "non-ASCII letters unchanged"},
    };
    for (const auto& c : cases) {
        Manifest m{c.text, "1", "e", 0, {}};
        const std::string text = json::pretty(to_json(m));
        // Cuts the text at the first comma followed by a line break, which ends the gameId line. A
        // raw line break cannot occur inside the value, because it is written as an escape.
        EXPECT_EQ(text.substr(0, text.find(",\n")), "{\n  \"gameId\": " + c.written) << c.why;
    }
}

TEST(ManifestWriter, NoFilesIsAnEmptyArrayOnOneLineAndNoFinalNewline) {
    const std::string text = json::pretty(to_json(Manifest{"moss", "1", "run", 0, {}}));
    EXPECT_EQ(text,
              "{\n"
              "  \"gameId\": \"moss\",\n"
              "  \"version\": \"1\",\n"
              "  \"executable\": \"run\",\n"
              "  \"totalSize\": 0,\n"
              "  \"files\": []\n"
              "}");
    auto back = parse_manifest(text);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(back->files.empty());
}

// The text made without a tree, whole or part by part, is the pretty text of the tree.
TEST(ManifestWriter, TextMadeWithoutATreeIsThePrettyTextOfTheTree) {
    // The checksums alone come to 12000 * 64 = 768,000 characters. Multiplying by 1u makes the
    // size unsigned, as a plain int would be a narrowing conversion inside the braces.
    Manifest large{"moss", "2.0", "bin/run", 1, {}};
    // More than one part's worth of text, so parts meet between records.
    for (int i = 0; i < 12000; ++i)
        large.files.push_back({"data/folder " + std::to_string(i % 9) + "/file" + std::to_string(i), 1u * i, kSum});
    // The texts are deliberately not valid releases: "not a checksum" and a broken UTF-8 byte must
    // still be written, so both writers have to treat odd content exactly as the library does.
    const struct {
        Manifest manifest;
        int parts;  // at least
        const char* why;
    } cases[] = {
        {{"moss", "1", "run", 0, {}}, 1, "no files: an empty array on one line"},
        {{"m\"o\\ss", "1\n2", "caf\xC3\xA9", 18446744073709551615ull, {{"a\x01b", 0, "not a checksum"}}},
         1,
         "escapes in every text, the largest size"},
        {{"moss", "1", "run", 3, {{"bad\xC3\x28", 3, kSum}, {"Bin/Run.EXE", 0, kSum}}},
         1,
         "invalid UTF-8 replaced, case kept"},
        {large, 2, "many files, in more than one part"},
    };
    for (const auto& c : cases) {
        const std::string expected = json::pretty(to_json(c.manifest));
        EXPECT_EQ(to_text(c.manifest), expected) << c.why;
        std::string joined, part;
        ManifestText parts(c.manifest);
        int count = 0;
        // Each call fills `part` and returns whether more follows, so the last call returns false
        // but still delivers text that must be joined. A text in one part runs the body once and
        // leaves the count at 1.
        for (bool more = true; more; ++count) {
            part.clear();
            more = parts(part);
            EXPECT_FALSE(part.empty()) << c.why;
            joined += part;
        }
        EXPECT_EQ(joined, expected) << c.why;
        // Only a lower bound, so the size of a part may change as long as the large release still
        // needs at least two.
        EXPECT_GE(count, c.parts) << c.why;
    }
}

TEST(VerifiedWriter, BytesAreExact) {
    EXPECT_EQ(to_text(VerifiedCache{}), "{}");
    // The modification time is far above 2^53, so a writer that went through a double would change
    // its last digits. The checksum is four characters long and is written as it stands.
    EXPECT_EQ(to_text(VerifiedCache{{"data/a b.pak", {4096, 1700000000123456789, "e3b0"}}}),
              "{\n"
              "  \"data/a b.pak\": {\n"
              "    \"size\": 4096,\n"
              "    \"modified\": 1700000000123456789,\n"
              "    \"sha256\": \"e3b0\"\n"
              "  }\n"
              "}");
}

TEST(VerifiedWriter, TextMadeFromTheMapIsThePrettyTextOfItsTree) {
    const VerifiedCache caches[] = {
        {},
        {{"a", {0, 0, ""}}},
        {{"data/a b.pak", {4096, 1700000000123456789, kSum}}, {"Q\"uote\\d", {1, 2, "x\ny"}}},
        {{"caf\xC3\xA9/\xE6\x97\xA5", {18446744073709551615ull, 3, kSum}}, {"bad\xC3\x28", {5, 6, "\x01"}}},
    };
    // Both sides walk the same map object, so any difference lies in the writing: escapes, broken
    // UTF-8, empty texts or the largest size.
    for (const auto& cache : caches) EXPECT_EQ(to_text(cache), json::pretty(to_json(cache)));
    VerifiedCache large;
    for (int i = 0; i < 500; ++i) large["d/" + std::to_string(i)] = {static_cast<std::uint64_t>(i), 7, kSum};
    EXPECT_EQ(to_text(large), json::pretty(to_json(large))) << "the map's own order, kept";
}

TEST(VerifiedWriter, ALargeCacheSurvivesARead) {
    VerifiedCache cache;
    // The file number makes all 2000 keys distinct across seven folders. For i = 8 the entry is
    // "dir1/file8" with size 8 and time 8000, so values that landed under the wrong key would show
    // in the comparison.
    for (int i = 0; i < 2000; ++i)
        cache["dir" + std::to_string(i % 7) + "/file" + std::to_string(i)] = {static_cast<std::uint64_t>(i),
                                                                              static_cast<std::uint64_t>(i) * 1000, kSum};
    auto back = parse_verified_cache(to_text(cache));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back.value(), cache);
}

}  // namespace
}  // namespace qm::sync
