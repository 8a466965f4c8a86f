/*
 * Checks on a real folder tree that remove_tree_no_follow deletes the folder named by a relative
 * path below a base, and nothing beyond it. Links below the base are never followed, while the
 * base itself may be reached through one. Each test builds its tree in a temporary folder, makes
 * the call and then looks at what is left on disk, both inside the base and next to it.
 */
#include "platform/remove_tree.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class RemoveTreeTest : public ::testing::Test {
protected:
    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A file that cannot be opened reads as empty text, so a deleted file shows up as a mismatch
    // with the expected contents.
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing::TempFolder folder;
    // Initialised from folder, so it must stay declared after it.
    fs::path dir = folder.path();
};

// The user's folder elsewhere, named like the folder being deleted, must survive every row.
TEST_F(RemoveTreeTest, BelowTheBaseNoLinkIsFollowed) {
    struct Row {
        const char* why;
        std::function<void(const fs::path& game, const fs::path& outside)> plant;
        std::string error;  // "" when the delete succeeds
        bool metadata_left;  // game/.qvx still there, as a folder or as what was planted
    };
    const Row rows[] = {
        {"a real folder goes with everything in it",
         [](const fs::path& game, const fs::path&) { write(game / ".qvx" / "staging" / "a.part", "x"); }, "", true},
        {"a link on the way ends the delete before anything goes",
         [](const fs::path& game, const fs::path& outside) { fs::create_directory_symlink(outside, game / ".qvx"); },
         "Not a directory", true},
        {"a file on the way ends it too",
         [](const fs::path& game, const fs::path&) { write(game / ".qvx", "a file"); }, "Not a directory", true},
        {"the last name a link: the link goes, never what it leads to",
         [](const fs::path& game, const fs::path& outside) {
             fs::create_directories(game / ".qvx");
             fs::create_directory_symlink(outside / "staging", game / ".qvx" / "staging");
         },
         "", true},
        {"a link inside the folder is removed as a link",
         [](const fs::path& game, const fs::path& outside) {
             fs::create_directories(game / ".qvx" / "staging");
             fs::create_directory_symlink(outside, game / ".qvx" / "staging" / "linked");
         },
         "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Every row starts from nothing, as leftovers of the last one would make planting its
        // links fail. This takes away dir itself too; the write below creates it again along with
        // the parents of its file.
        fs::remove_all(dir);
        const auto game = dir / "game";
        const auto outside = dir / "outside";
        write(outside / "staging" / "mine.txt", "the user's");
        fs::create_directories(game);
        row.plant(game, outside);

        // In the row where .qvx links to outside, following the link would turn game/.qvx/staging
        // into outside/staging and delete mine.txt, which is why both folders end in the same
        // name.
        auto removed = remove_tree_no_follow(game, fs::path(".qvx") / "staging");
        if (row.error.empty()) {
            EXPECT_TRUE(removed.ok()) << removed.error().message;
            // symlink_status looks at the link itself, so a link left behind counts as still there
            // even when its target is gone.
            EXPECT_FALSE(fs::exists(fs::symlink_status(game / ".qvx" / "staging")));
        } else {
            ASSERT_FALSE(removed.ok());
            EXPECT_EQ(removed.error().message, row.error);
        }
        EXPECT_EQ(fs::exists(fs::symlink_status(game / ".qvx")), row.metadata_left);
        EXPECT_EQ(read(outside / "staging" / "mine.txt"), "the user's");
    }
}

// Only names below the base are held to the no-link rule: here game is a link, and the delete
// takes place in disk/game, where .qvx stays.
TEST_F(RemoveTreeTest, TheBaseItselfMayBeReachedThroughALink) {
    write(dir / "disk" / "game" / ".qvx" / "staging" / "a.part", "x");
    fs::create_directory_symlink(dir / "disk" / "game", dir / "game");
    ASSERT_TRUE(remove_tree_no_follow(dir / "game", fs::path(".qvx") / "staging").ok());
    EXPECT_FALSE(fs::exists(dir / "disk" / "game" / ".qvx" / "staging"));
    EXPECT_TRUE(fs::is_directory(dir / "disk" / "game" / ".qvx"));
}

TEST_F(RemoveTreeTest, NeverClimbsOutOfTheBase) {
    write(dir / "game" / "a", "x");
    write(dir / "kept", "x");
    // Joined to the base, ".." and "../kept" lead to its parent and its sibling, "/" replaces the
    // base altogether, and "" names the base itself. All four must fail with both files untouched.
    for (const char* relative : {"..", "../kept", "/", ""}) {
        SCOPED_TRACE(relative);
        EXPECT_FALSE(remove_tree_no_follow(dir / "game", relative).ok());
    }
    EXPECT_TRUE(fs::exists(dir / "kept"));
    EXPECT_TRUE(fs::exists(dir / "game" / "a"));
}

}  // namespace
}  // namespace qm
