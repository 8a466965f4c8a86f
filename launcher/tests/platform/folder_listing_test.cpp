/*
 * Lists temporary folders through a callback and checks which names reach it, and that a path that
 * cannot be listed gives a false result without a single call.
 */
#include "platform/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

class FolderListingTest : public testing::TempFolderTest {};

TEST_F(FolderListingTest, AListingHoldsTheFolderNamesOnly) {
    write_file(dir / "a", "x");
    fs::create_directories(dir / "b" / "inner");
    fs::create_symlink(dir / "gone", dir / "c");
    std::vector<std::string> names;
    // The name arrives as a view, so it is copied into a string that outlasts the callback.
    ASSERT_TRUE(list_folder(dir, [&](std::string_view name) { names.emplace_back(name); }));
    // The system returns a folder's entries in no promised order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"})) << "no . or .., nothing below, a dangling link too";
}

TEST_F(FolderListingTest, AFolderThatCannotBeReadListsNothing) {
    write_file(dir / "file", "x");
    for (const auto& path : {dir / "gone", dir / "file"}) {
        bool called = false;
        EXPECT_FALSE(list_folder(path, [&](std::string_view) { called = true; })) << path;
        EXPECT_FALSE(called) << path;
    }
}

}  // namespace
}  // namespace qm
