/*
 * Saves settings through save_settings and checks the answer, the state in memory and the file on
 * disk against each other. A save has to trim and check the install folder first, then write the
 * file, and change the memory only when both have worked. The server address in the submitted
 * settings is ignored in favour of the one already in the state.
 */
#include <sys/stat.h>

#include "app/build_settings.h"
#include "app/commands/settings_commands.h"
#include "core/state_files.h"
#include "state_fixture.h"

namespace qm {
namespace {

using SaveSettingsTest = testing::StateTest;

TEST_F(SaveSettingsTest, ChecksTheFolderBeforeAnythingChanges) {
    const std::string games = (dir / "Games").string();
    const std::string file_in_way = (dir / "file").string();
    // A plain file stands where the sixth case needs a parent folder, so creating "sub" below it
    // fails with "Not a directory".
    testing::write_file(file_in_way, "x");
    struct Case {
        std::string install_dir;
        std::string answer;  // the saved folder, or the failure text
        bool ok;
        const char* why;
    };
    // The last row builds its tail with the length 2 to keep the NUL and the x after it; the
    // message has to show that NUL as the visible text \x00.
    const Case cases[] = {
        {"  " + games + "\t\u00A0\u3000", games, true, "Unicode white space trimmed at both ends"},
        {"", "Choose a full folder path for installs, such as /home/you/Games", false, "empty"},
        {"  \u2003 ", "Choose a full folder path for installs, such as /home/you/Games", false, "only white space"},
        {"Games", "Choose a full folder path for installs, such as /home/you/Games", false, "relative path"},
        {"~/Games", "Choose a full folder path for installs, such as /home/you/Games", false, "no home expansion"},
        {file_in_way + "/sub", "Cannot use \"" + file_in_way + "/sub\": Not a directory", false, "a folder that cannot be created"},
        {games + std::string("\0x", 2), "Cannot use \"" + games + "\\x00x\": the path contains a NUL character",
         false, "a NUL would cut the path short"},
    };
    for (const auto& c : cases) {
        // Taken anew for each row, because the first row succeeds and changes the state that the
        // failing rows must leave alone.
        const auto before = state->settings.copy();
        auto saved = save_settings(*state, Settings{"https://other.test", c.install_dir, false});
        ASSERT_EQ(saved.ok(), c.ok) << c.why;
        if (c.ok) {
            EXPECT_EQ(saved->install_dir, c.answer) << c.why;
            EXPECT_EQ(saved->server_url, kBuiltInServerUrl) << "a submitted server address is never used";
            EXPECT_TRUE(std::filesystem::is_directory(c.answer)) << c.why;
            EXPECT_EQ(state->settings.copy(), saved.value()) << c.why;
            // Reads the file back from disk, so a save that changed only the memory would fail
            // here.
            EXPECT_EQ(load_settings_file(dir / "data").settings, saved.value()) << "file and memory agree";
        } else {
            EXPECT_EQ(saved.error().message, c.answer) << c.why;
            EXPECT_EQ(state->settings.copy(), before) << c.why << ": nothing changed";
        }
    }
}

TEST_F(SaveSettingsTest, KeepsTheServerTheLauncherRunsAgainst) {
    // As setup leaves it when the launcher was started against a stand-in studio.
    state->settings.with([](Settings& s) { s.server_url = "https://localhost:50123"; });
    // Three addresses are in play: the submitted one, the built-in one and the one in the state.
    // Only the last may survive the save.
    auto saved = save_settings(*state, Settings{"https://other.test", (dir / "Games").string(), true});
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(saved->server_url, "https://localhost:50123") << "neither the submitted nor the built-in address";
    EXPECT_EQ(state->settings.copy().server_url, "https://localhost:50123");
}

TEST_F(SaveSettingsTest, AFailedWriteKeepsTheOldSettingsInMemoryAndOnDisk) {
    const auto before = state->settings.copy();
    // A folder where settings.tmp should go makes the write fail for root too.
    std::filesystem::create_directories(dir / "data" / "settings.tmp" / "x");
    // The install folder is a valid one, so the save gets past the folder check and fails at the
    // write.
    auto saved = save_settings(*state, Settings{"", (dir / "Games").string(), false});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, "Is a directory") << "the failing step's own text, nothing added";
    EXPECT_EQ(state->settings.copy(), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "settings.json"));
}

}  // namespace
}  // namespace qm
