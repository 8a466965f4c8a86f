#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/game_id.h"
#include "sync/metadata_paths.h"
#include "lib/relative_path.h"

namespace qm::sync {
namespace {

TEST(GameId, AllowsOnlyLowercaseDigitsAndHyphensUpTo64Bytes) {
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

TEST(SafeRelativePath, RefusesWhatCouldLeaveTheFolderOrReachTheMetadata) {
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
    };
    for (const auto& c : cases) {
        const auto got = safe_relative_path(c.text);
        ASSERT_EQ(got.has_value(), c.path.has_value()) << c.why;
        if (got) {
            EXPECT_EQ(*got, std::filesystem::path(*c.path)) << c.why;
            EXPECT_TRUE(got->is_relative()) << c.why;
        }
    }
}

TEST(MetadataPaths, StagedFilesAreNamedByLowercaseChecksumWithPartBeside) {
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
