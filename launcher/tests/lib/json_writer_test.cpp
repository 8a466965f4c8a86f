/*
 * Checks the JSON text of the settings and installed-games records byte for byte, and the way such
 * text reaches the disk. A write goes first to a neighbour named by `json::tmp_path`, so the tests
 * look both at the target and at what is left under the `.tmp` name. A failed write must leave the
 * earlier file readable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/installed_game.h"
#include "lib/json/json_file.h"
#include "lib/settings.h"
#include "temp_folder.h"

namespace qm {
namespace {

TEST(JsonWriter, SettingsBytesAreExact) {
    Settings s{"https://api.example.test", "/home/you/Quillmarsh Games", false};
    EXPECT_EQ(json::pretty(to_json(s)),
              "{\n"
              "  \"serverUrl\": \"https://api.example.test\",\n"
              "  \"installDir\": \"/home/you/Quillmarsh Games\",\n"
              "  \"autoUpdate\": false\n"
              "}");
}

TEST(JsonWriter, InstalledBytesAreExactAndSurviveARead) {
    InstalledGames games;
    // Quote, backslash and control byte each need an escape, and 2^64 - 1 would lose digits if it
    // passed through a double.
    games["moss"] = {"moss", "The \"Moss\" \\ Tale\x01", "1.2.0", "bin/moss", "/games/moss", 18446744073709551615ull, 1700000000};
    const std::string text = json::pretty(to_json(games));
    EXPECT_EQ(text,
              "{\n"
              "  \"moss\": {\n"
              "    \"gameId\": \"moss\",\n"
              "    \"title\": \"The \\\"Moss\\\" \\\\ Tale\\u0001\",\n"
              "    \"version\": \"1.2.0\",\n"
              "    \"executable\": \"bin/moss\",\n"
              "    \"installPath\": \"/games/moss\",\n"
              "    \"sizeBytes\": 18446744073709551615,\n"
              "    \"installedAt\": 1700000000\n"
              "  }\n"
              "}");
    // Exact bytes alone would not show that the reader undoes the escapes and takes the largest
    // size.
    auto back = parse_installed_games(text);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back.value(), games);
}

TEST(JsonWriter, EmptyRegistryIsTwoCharacters) { EXPECT_EQ(json::pretty(to_json(InstalledGames{})), "{}"); }

// Only the last extension is exchanged, so `archive.tar.gz` becomes `archive.tar.tmp`, and a name
// without one gains `.tmp`. Two files in one folder that differ only in extension would therefore
// share a temporary name.
TEST(JsonWriter, TmpPathReplacesTheExtension) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/d/settings.json", "/d/settings.tmp"},
        {"/d/installed.json", "/d/installed.tmp"},
        {"/d/archive.tar.gz", "/d/archive.tar.tmp"},
        {"/d/noext", "/d/noext.tmp"},
        {"/d/.hidden", "/d/.hidden.tmp"},  // a leading dot is no extension
    };
    for (const auto& c : cases) EXPECT_EQ(json::tmp_path(c.in), std::filesystem::path(c.out)) << c.in;
}

using JsonFileTest = testing::TempFolderTest;

TEST_F(JsonFileTest, WritesThroughTmpAndCreatesFolders) {
    const auto target = dir / "a" / "b" / "settings.json";
    ASSERT_TRUE(json::write_json_atomic(target, to_json(Settings{"s", "/g", true})).ok());
    EXPECT_EQ(testing::read_file(target), json::pretty(to_json(Settings{"s", "/g", true})));
    EXPECT_FALSE(std::filesystem::exists(dir / "a" / "b" / "settings.tmp"));
}

TEST_F(JsonFileTest, FailureAnswersTheSystemTextAndKeepsTheOldFile) {
    const auto target = dir / "settings.json";
    ASSERT_TRUE(json::write_json_atomic(target, to_json(Settings{"old", "/g", true})).ok());
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directory(dir / "settings.tmp");
    // A folder with something in it can't be removed by a plain remove, so the obstacle stays.
    std::filesystem::create_directory(dir / "settings.tmp" / "x");
    auto failed = json::write_json_atomic(target, to_json(Settings{"new", "/g", true}));
    ASSERT_FALSE(failed.ok());
    // The system's text for EISDIR and nothing more; the message carries no path.
    EXPECT_EQ(failed.error().message, "Is a directory");
    EXPECT_NE(testing::read_file(target).find("old"), std::string::npos);
}

TEST_F(JsonFileTest, RefusesAPathWithNul) {
    // The length is passed along because a string built from the literal alone would end at the
    // NUL.
    auto failed = json::write_json_atomic(dir / std::string("bad\0name.json", 14), nlohmann::ordered_json::object());
    ASSERT_FALSE(failed.ok());
    // A system call would read the path only as far as the NUL, and so would have created `bad`.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
}

}  // namespace
}  // namespace qm
