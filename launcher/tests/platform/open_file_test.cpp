/*
 * Opens files in a temporary folder in each of the three writing modes and checks the bytes left
 * behind, the creation of a missing file and the refusal of a link. Reading is opened through the
 * same link to show that only writing refuses it.
 */
#include "platform/open_file.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

using OpenFileTest = testing::TempFolderTest;

TEST_F(OpenFileTest, WritingKeepsOrDropsWhatTheFileHeld) {
    struct Row {
        const char* why;
        Written written;
        std::string after;
    };
    // Each row writes "XY" to a file holding "abcdef": over the first two bytes it leaves
    // "XYcdef", after emptying only "XY", and at the end "abcdefXY".
    const Row rows[] = {
        {"kept, and written over from the start", Written::FromStart, "XYcdef"},
        {"dropped", Written::FromEmpty, "XY"},
        {"kept, and written after", Written::AfterThem, "abcdefXY"},
    };
    for (const auto& row : rows) {
        const auto file = dir / "f";
        write_file(file, "abcdef");
        {
            auto opened = open_for_writing(file, row.written);
            ASSERT_TRUE(opened.ok()) << row.why;
            ASSERT_TRUE(write_all(opened->get(), "XY").ok()) << row.why;
        }
        EXPECT_EQ(read_file(file), row.after) << row.why;
        // Removed so that the same mode now meets no file; opening alone must create it, as
        // nothing is written this time.
        fs::remove(file);
        {
            auto created = open_for_writing(file, row.written);
            ASSERT_TRUE(created.ok()) << row.why;
        }
        EXPECT_TRUE(fs::is_regular_file(file)) << row.why << ": a missing file is created";
    }
}

// A link where a download part or a note goes may lead anywhere on the disk.
TEST_F(OpenFileTest, WritingNeverGoesThroughALink) {
    write_file(dir / "elsewhere", "the user's");
    fs::create_symlink(dir / "elsewhere", dir / "link");
    for (const auto written : {Written::FromStart, Written::FromEmpty, Written::AfterThem}) {
        const auto opened = open_for_writing(dir / "link", written);
        ASSERT_FALSE(opened.ok());
        // This is ELOOP, which open also gives for a single link when O_NOFOLLOW forbids following
        // it; no chain of links is needed.
        EXPECT_EQ(opened.error().code, std::errc::too_many_symbolic_link_levels);
    }
    // Nothing was written in the loop, yet FromEmpty would have emptied this file on opening had
    // it followed the link.
    EXPECT_EQ(read_file(dir / "elsewhere"), "the user's");
    // Reading follows it, as any reader does.
    EXPECT_TRUE(open_for_reading(dir / "link").ok());
}

}  // namespace
}  // namespace qm
