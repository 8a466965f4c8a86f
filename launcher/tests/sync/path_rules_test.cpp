/*
 * Checks the rules that decide which game ids and release paths are accepted, and how accepted
 * ones become places on disk. Most tests walk a table of inputs and print the row's reason or text
 * when it fails. The full path rule serves as the measure for the others: the quick check and the
 * joined file paths are compared with its answers. The rest covers lookups and hashes that ignore
 * ASCII letter case, and the names of staged files. The tests share no state, so they can run
 * alone or in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_id.h"
#include "core/relative_path.h"
#include "sync/folded_text.h"
#include "sync/metadata_paths.h"
#include "sync/release_path.h"

namespace qm::sync {
namespace {

TEST(GameId, AllowsOnlyLowercaseDigitsAndHyphensUpTo64Bytes) {
    // The last row gives its length, as a string built from the bare literal would stop at the NUL
    // and become "a", a valid id.
    const struct {
        std::string id;
        bool valid;
        const char* why;
    } cases[] = {
        {"moss-tale-2", true, "letters, digits and hyphens"},
        {std::string(64, 'a'), true, "64 bytes is the longest id"},
        {std::string(65, 'a'), false, "65 bytes is one too many"},
        {"", false, "an id is never empty"},
        {"-", true, "a lone hyphen is an id"},
        {"123", true, "all digits is an id"},
        {"Game", false, "upper case is refused, not folded"},
        {"a_b", false, "underscore"},
        {"a b", false, "space"},
        {"a/b", false, "a separator would make a folder path"},
        {"..", false, "dots"},
        {"caf\xC3\xA9", false, "a non-ASCII letter"},
        {std::string("a\0b", 3), false, "NUL inside"},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_game_id(c.id), c.valid) << c.why;
}

// Names of 200 bytes joined by slashes, the last one cut to make `length` bytes in all.
std::string long_path(std::size_t length) {
    // Whole names are added until the text is long enough, then it is cut. For 4095 that takes 21
    // names, 4,220 bytes with their slashes, and the cut leaves 75 bytes of the last. No name
    // comes near the 255-byte limit, so only the length of the whole path can get it refused.
    std::string text;
    while (text.size() < length) text += (text.empty() ? "" : "/") + std::string(200, 'd');
    text.resize(length);
    // A cut right after a slash would leave a trailing separator, which is refused for another
    // reason. For 201 bytes the last one is a slash; as 'e' it lengthens the name before it to 201
    // bytes, still short enough.
    if (text.back() == '/') text.back() = 'e';
    return text;
}

TEST(SafeRelativePath, RefusesWhatCouldLeaveTheFolderOrReachTheMetadata) {
    // Some literals are split, as in "\xC2\xA0" "b", because a hex escape takes every hex digit
    // that follows and would swallow the b. In the row that counts bytes, "café" has 5 bytes and 4
    // letters: with 251 more that is 256 bytes, one too many, though only 255 letters.
    const struct {
        std::string text;
        std::optional<std::string> path;  // as the platform writes it; none when refused
        const char* why;
    } cases[] = {
        {"a", "a", "one segment"},
        {"a/b.pak", "a/b.pak", "segments become path components"},
        {"x/.qvx", "x/.qvx", "the reserved name only matters first"},
        {".qvxdata/a", ".qvxdata/a", "a first segment that merely begins with .qvx"},
        {"a b/c", "a b/c", "spaces pass"},
        {"...", "...", "three dots is an ordinary name"},
        {"caf\xC3\xA9/\xE6\x97\xA5.txt", "caf\xC3\xA9/\xE6\x97\xA5.txt", "non-ASCII letters pass"},
        {"a\xC2\xA0" "b", "a\xC2\xA0" "b", "a no-break space is no control character"},
        {"", std::nullopt, "empty"},
        {"/a", std::nullopt, "absolute: a leading empty segment"},
        {"a/", std::nullopt, "trailing separator"},
        {"a//b", std::nullopt, "doubled separator"},
        {"a/./b", std::nullopt, "a dot segment"},
        {"a/../b", std::nullopt, "a parent segment in the middle"},
        {"..", std::nullopt, "the parent itself"},
        {"C:a", std::nullopt, "a drive-relative path"},
        {"a\\b", std::nullopt, "the other separator"},
        {".qvx", std::nullopt, "the metadata folder"},
        {".qvx/manifest.json", std::nullopt, "a file under the metadata folder"},
        {".QVX/verified.json", std::nullopt, "the metadata folder in another letter case"},
        {".QvX/staging/x", std::nullopt, "mixed case folds too"},
        {std::string("a\0b", 3), std::nullopt, "NUL would cut the path short at the system call"},
        {"a\tb", std::nullopt, "tab"},
        {"a\nb", std::nullopt, "line feed"},
        {"\x1F", std::nullopt, "the last C0 control"},
        {"a\x7F", std::nullopt, "DEL"},
        {"a\xC2\x85" "b", std::nullopt, "NEL, a C1 control"},
        {"a\xC2\x9F", std::nullopt, "the last C1 control"},
        {std::string(255, 'n'), std::string(255, 'n'), "a name as long as the file system takes"},
        {"a/" + std::string(256, 'n'), std::nullopt, "a name one byte longer"},
        {"caf\xC3\xA9" + std::string(251, 'n'), std::nullopt, "a name's length counts bytes, not letters"},
        {long_path(4095), long_path(4095), "a path as long as the file system takes"},
        {long_path(4096), std::nullopt, "a path one byte longer, every name in it short enough"},
        {long_path(1 << 20), std::nullopt, "a path of a mebibyte"},
    };
    for (const auto& c : cases) {
        const auto got = safe_relative_path(c.text);
        // Has to be an assertion that ends the test: the lines below read c.path, which holds a
        // value only if both sides agree.
        ASSERT_EQ(got.has_value(), c.path.has_value()) << c.why;
        if (got) {
            EXPECT_EQ(*got, std::filesystem::path(*c.path)) << c.why;
            EXPECT_TRUE(got->is_relative()) << c.why;
        }
    }
}

// The check goes one way only: plainly_safe_path may turn down a good path, which is_safe_path
// must still accept, but it must not pass one the full rule refuses.
TEST(SafeRelativePath, TheQuickRuleNeverAcceptsWhatTheRuleRefuses) {
    // Every ASCII byte where each rule looks: alone, inside a name, at a segment's edges and
    // in the first segment, which must not name the metadata folder.
    std::vector<std::string> texts = {"a", "a/b", ".qvx", ".QVX/a", "x/.qvx", ".qvx2/a", ".", "..", "a/./b",
                                      "a/../b", "a//b", "/a", "a/", "", "...", "a b/c",
                                      std::string(255, 'n'), "a/" + std::string(256, 'n'), long_path(4095),
                                      long_path(4096), std::string(4096, 'n')};
    // 128 byte values in 7 shapes add 896 texts to the 21 fixed ones. Building b from a count and
    // a character keeps NUL as a real one-byte string.
    for (int c = 0; c < 128; ++c) {
        const std::string b(1, static_cast<char>(c));
        for (const auto& text : {b, "a" + b + "b", b + "/a", "a/" + b, "a/b" + b, ".qvx" + b, b + ".qvx/a"})
            texts.push_back(text);
    }
    for (const auto& text : texts) {
        const auto ruled = safe_relative_path(text);
        if (plainly_safe_path(text)) {
            EXPECT_TRUE(ruled.has_value()) << "the quick rule accepted \"" << text << "\"";
        }
        // Unlike the quick check, is_safe_path must agree with the full rule in both directions.
        EXPECT_EQ(is_safe_path(text), ruled.has_value()) << text;
    }
    EXPECT_TRUE(is_safe_path("caf\xC3\xA9/a")) << "the full rule decides what the quick one does not know";
    EXPECT_FALSE(is_safe_path("a\xC2\x85")) << "a C1 control, known to the full rule only";
}

TEST(SafeRelativePath, AReleaseFileLiesWhereJoiningTheRulesPathPutsIt) {
    // The folders differ in how they end, as joining adds a separator only where one is needed:
    // "/games/moss" and "/games/moss/" both give "/games/moss/a", and an empty folder gives just
    // "a".
    for (const char* game : {"/games/moss", "/games/moss/", "games/moss", "/", "", "/games/moss/."}) {
        for (const char* text : {"a", "data/x.pak", "a b/c\xC3\xA9"}) {
            const auto expected = std::filesystem::path(game) / *safe_relative_path(text);
            const auto got = release_file_path(game, text);
            // The native strings are compared as well because path equality goes by components and
            // would let a doubled separator pass.
            EXPECT_EQ(got.native(), expected.native()) << game << " + " << text;
            EXPECT_EQ(got, expected) << game << " + " << text;
        }
    }
}

TEST(FoldedIndex, FindsTextsThatDifferOnlyInTheLettersAToZ) {
    // "@[" and "`{" are the neighbours of A to Z and a to z, and differ only in bit 0x20, the one
    // that separates the letter cases. Folding by that bit alone would merge them, and also the
    // last bytes of É and é, 0x89 and 0xA9.
    const std::vector<std::string> texts = {"Data/A.pak", "data/a.PAK", "caf\xC3\xA9", "CAF\xC3\x89", "",
                                            "AZ", "az", "@[", "`{", "a-long-name-past-eight-bytes",
                                            "A-LONG-NAME-PAST-EIGHT-BYTES"};
    // Fewer than expected, so the table must grow while it fills.
    FoldedIndex index(1, [&](std::size_t i) { return std::string_view(texts[i]); });
    // É is no A to Z letter, and the neighbours of A and Z do not fold either.
    const std::size_t first[] = {0, 0, 2, 3, 4, 5, 5, 7, 8, 9, 9};
    // insert returns the number of the first text that is equal after folding, or i itself when
    // the text is new: "data/a.PAK" is number 1 but gives 0, and "az" at 6 gives 5.
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(index.insert(i), first[i]) << texts[i];
    EXPECT_TRUE(index.contains("DATA/a.pak"));
    EXPECT_TRUE(index.contains(""));
    EXPECT_FALSE(index.contains("Data/A.pa"));
    EXPECT_FALSE(index.contains("Data/A.pak "));
    // Found through "café": CAF folds to caf and the two bytes of é already match.
    EXPECT_TRUE(index.contains("CAF\xC3\xA9"));
    EXPECT_FALSE(index.contains("caf\xC3\x8A"));
}

// next() hands out each leading folder of a path with its hash. That hash must equal the one
// computed from the folder's whole text, in any ASCII letter case, or a folder looked up by one
// would miss an entry stored by the other.
TEST(FoldedPrefixes, HashEachFolderAsTheWholeFolderHashes) {
    for (const std::string& path : std::vector<std::string>{"a/b", "/x", "x/", "Seven.7/Eight.88/Nine.999/Sixteen-bytes-16/f", "a//b",
                                   "caf\xC3\xA9/\xE6\x97\xA5/x", std::string(300, 'q') + "/" + std::string(9, 'Q') + "/z"}) {
        FoldedPrefixes prefixes(path);
        std::vector<std::string> seen;
        std::string_view folder;
        std::uint64_t hash = 0;
        while (prefixes.next(folder, hash)) {
            EXPECT_EQ(hash, FoldedHash{}(folder)) << path << ": " << folder;
            EXPECT_EQ(hash, FoldedHash{}(ascii_lower(folder))) << path << ": " << folder;
            // Stored as strings of their own, since the next call sets folder anew.
            seen.emplace_back(folder);
        }
        std::vector<std::string> expected;
        // One folder for each slash, being all the text before it. So "/x" gives an empty folder,
        // "x/" gives "x", and "a//b" gives "a" and then "a/".
        for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            expected.push_back(path.substr(0, slash));
        EXPECT_EQ(seen, expected) << path;
    }
}

TEST(MetadataPaths, StagedFilesAreNamedByLowercaseChecksumWithPartBeside) {
    // A is a hex digit, so both strings are the same 64-digit SHA-256 checksum in two spellings.
    const std::string upper(64, 'A');
    const std::string lower(64, 'a');
    const auto game = std::filesystem::path("/games/moss");
    EXPECT_EQ(staging_folder(game), std::filesystem::path("/games/moss/.qvx/staging"));
    EXPECT_EQ(staged_path(staging_folder(game), upper), staging_folder(game) / lower)
        << "one staged file serves every spelling of a checksum";
    EXPECT_EQ(part_path("/s/archive.tar"), std::filesystem::path("/s/archive.tar.part"))
        << ".part is appended, no extension replaced";
}

}  // namespace
}  // namespace qm::sync
