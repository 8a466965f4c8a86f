#include "platform/link_safe_files.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/remove_tree.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class MakeRealFoldersTest : public testing::TempFolderTest {};

// Each folder is made and looked at relative to the one above it, never by its whole path:
// below a game folder with a long path, a release path within the rule still fits although
// the two together are longer than any path the system takes whole.
TEST_F(MakeRealFoldersTest, EachFolderIsMadeRelativeToTheOneAbove) {
    fs::path top = dir;
    for (int i = 0; i < 10; ++i) top /= std::string(90, 'g');
    fs::create_directories(top);
    fs::path relative;
    for (int i = 0; i < 1600; ++i) relative /= "d";  // 3,200 bytes
    ASSERT_GT(top.native().size() + relative.native().size(), std::size_t{4096});

    auto made = make_real_folders(top, relative, [](const std::string&) { return false; });
    EXPECT_TRUE(made.ok()) << made.error().message;
    const auto working = fs::current_path();
    ASSERT_EQ(::chdir(top.c_str()), 0);
    EXPECT_EQ(::chdir(relative.c_str()), 0) << "the deepest folder is there";
    fs::current_path(working);
    // Nor can the temporary folder's own clean-up take such a path whole.
    ASSERT_TRUE(remove_tree_no_follow(dir / std::string(90, 'g')).ok());
}

// What stands in the way of a folder goes only when the caller allows it; a link is never
// entered, whatever it leads to.
TEST_F(MakeRealFoldersTest, WhatStandsInTheWay) {
    struct Row {
        const char* why;
        void (*plant)(const fs::path& at, const fs::path& outside);
        bool may_remove;
        std::string error;  // "" when the folders are made
    };
    const Row rows[] = {
        {"a file, allowed: replaced by the folder",
         [](const fs::path& at, const fs::path&) { testing::write_file(at, "x"); }, true, ""},
        {"a file, not allowed", [](const fs::path& at, const fs::path&) { testing::write_file(at, "x"); }, false,
         "Not a directory"},
        {"a link to a folder, not allowed",
         [](const fs::path& at, const fs::path& outside) { fs::create_directory_symlink(outside, at); }, false,
         "Not a directory"},
        {"a link to a folder, allowed: the link goes",
         [](const fs::path& at, const fs::path& outside) { fs::create_directory_symlink(outside, at); }, true, ""},
        {"a link that leads nowhere, allowed",
         [](const fs::path& at, const fs::path& outside) { fs::create_directory_symlink(outside / "gone", at); },
         true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        fs::remove_all(dir / "game");
        fs::remove_all(dir / "outside");
        fs::create_directories(dir / "game" / "a");
        fs::create_directories(dir / "outside");
        row.plant(dir / "game" / "a" / "b", dir / "outside");
        std::string asked;
        auto made = make_real_folders(dir / "game", fs::path("a") / "b" / "c", [&](const std::string& relative) {
            asked = relative;
            return row.may_remove;
        });
        EXPECT_EQ(asked, "a/b");
        if (row.error.empty()) {
            EXPECT_TRUE(made.ok()) << made.error().message;
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "game" / "a" / "b" / "c")));
            EXPECT_FALSE(fs::is_symlink(dir / "game" / "a" / "b"));
        } else {
            ASSERT_FALSE(made.ok());
            EXPECT_EQ(made.error().message, row.error);
        }
        EXPECT_TRUE(fs::is_empty(dir / "outside")) << "nothing is made through a link";
    }
}

}  // namespace
}  // namespace qm
