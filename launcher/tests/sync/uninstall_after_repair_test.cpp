// An uninstall from a folder that held the user's files before the launcher came needs to
// know which files are the release's; once the metadata saying so is lost, a repair writes it
// again and the uninstall can follow.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/watchdog.h"
#include "sync/game_removal.h"
#include "sync_harness.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

TEST_F(SyncTest, ARepairLetsAnUninstallFindTheReleaseFilesAgain) {
    Watchdog watchdog("ARepairLetsAnUninstallFindTheReleaseFilesAgain");
    publish({{"gameId", "quill-test"},
             {"version", "1.0"},
             {"executable", "bin/run"},
             {"files", json::array({{{"path", "bin/run"}, {"text", "r"}}, {{"path", "data/a.pak"}, {"text", "pak"}}})}});
    const auto game = game_dir("quill-test");
    write_all(game / "save.dat", "the user's");
    ASSERT_EQ(sync("quill-test")["phase"], "done") << log_text();
    write_all(game / ".qvx" / "manifest.json", "{garbage");
    std::filesystem::remove(game / ".qvx" / "verified.json");

    const auto refused = remove_installed_game(game);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message,
              "Could not remove \"" + game.string() +
                  "\": the list of the game's files is missing or damaged. Use Repair to restore it, then uninstall again.");
    EXPECT_EQ(tree(game), (std::vector<std::string>{"bin/run=1", "data/a.pak=3", "save.dat=10"}));
    EXPECT_TRUE(std::filesystem::is_directory(game / ".qvx"));

    ASSERT_EQ(sync("quill-test", true)["phase"], "done") << log_text();
    const auto removed = remove_installed_game(game);
    ASSERT_TRUE(removed.ok()) << removed.error().message;
    EXPECT_EQ(tree(game), (std::vector<std::string>{"save.dat=10"}));
    EXPECT_FALSE(std::filesystem::exists(game / ".qvx"));
}

}  // namespace
}  // namespace qm::sync::testing
