/*
 * Checks how paths are told apart and how links are looked at, on real files in a temporary
 * folder. One test compares a file with its hard link, its symbolic link, a copy and a missing
 * name; the other looks at one link both ways and reads the error left by a missing path.
 */
#include "platform/file_status.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

using FileStatusTest = testing::TempFolderTest;

// The install keeps an old release's file only when the new release names the same file;
// a link to it is another file, which the install may remove.
TEST_F(FileStatusTest, SameFileOnlyUnderTwoNamesOfOneFile) {
    testing::write_file(dir / "file", "x");
    // The copy holds the same byte as the file, so a comparison by content or size would wrongly
    // call them the same.
    testing::write_file(dir / "copy", "x");
    std::filesystem::create_hard_link(dir / "file", dir / "second-name");
    std::filesystem::create_symlink(dir / "file", dir / "link");
    struct Row {
        const char* why;
        std::filesystem::path other;
        bool same;
    };
    const Row rows[] = {
        {"the path itself", dir / "file", true},
        {"a second name of the file", dir / "second-name", true},
        {"a link to it is a file of its own", dir / "link", false},
        {"a copy", dir / "copy", false},
        {"nothing there", dir / "gone", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(same_file(dir / "file", row.other), row.same) << row.why;
        // Asked the other way round too, so the answer cannot depend on which side is the link or
        // the missing path.
        EXPECT_EQ(same_file(row.other, dir / "file"), row.same) << row.why;
    }
}

TEST_F(FileStatusTest, ALinkIsFollowedOnlyWhenAskedTo) {
    std::filesystem::create_directories(dir / "folder");
    std::filesystem::create_directory_symlink(dir / "folder", dir / "link");
    EXPECT_EQ(file_status(dir / "link").value().type, FileType::Folder);
    EXPECT_EQ(link_status(dir / "link").value().type, FileType::Link);

    std::error_code why;
    EXPECT_FALSE(link_status(dir / "gone", why));
    EXPECT_EQ(why, std::errc::no_such_file_or_directory);
    // The variable still holds no_such_file_or_directory from the look above; with a fresh one,
    // the check below would pass even if nothing had reset it.
    EXPECT_TRUE(link_status(dir / "link", why));
    EXPECT_FALSE(why) << "a look that succeeds clears the error it is given";
}

}  // namespace
}  // namespace qm
