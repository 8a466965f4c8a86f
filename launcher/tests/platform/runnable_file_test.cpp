/*
 * Checks which mode bits make_runnable leaves on a file, using real files in a temporary folder.
 * Execute is added for those who may read and for nobody else, and bits already set are kept. A
 * symbolic link is passed over, so its target keeps its mode.
 */
#include "platform/runnable_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

using RunnableFileTest = testing::TempFolderTest;

TEST_F(RunnableFileTest, ARunnableFileMayBeRunByWhoeverMayReadIt) {
    struct Row {
        const char* why;
        std::filesystem::perms before;
        std::filesystem::perms after;
    };
    const auto p = [](unsigned bits) { return static_cast<std::filesystem::perms>(bits); };
    // The expected mode is the old one plus its read bits moved two places right: 0640 has the
    // read bits 0440, which give 0110, and together that makes 0750.
    const Row rows[] = {
        {"everyone reads", p(0644), p(0755)},
        {"the group reads", p(0640), p(0750)},
        {"only the owner reads", p(0600), p(0700)},
        {"only the owner, and only reads", p(0400), p(0500)},
        {"execute bits already there stay", p(0711), p(0711)},
    };
    for (const auto& row : rows) {
        const auto file = dir / "run";
        testing::write_file(file, "#!/bin/sh\n");
        std::filesystem::permissions(file, row.before);
        make_runnable(file);
        EXPECT_EQ(std::filesystem::status(file).permissions(), row.after) << row.why;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        std::filesystem::remove(file);
    }
}

// The release's start file may be a link to a file of the user's: its mode is not ours to change.
TEST_F(RunnableFileTest, ALinkIsLeftAsItIs) {
    testing::write_file(dir / "elsewhere", "x");
    std::filesystem::permissions(dir / "elsewhere", static_cast<std::filesystem::perms>(0644));
    std::filesystem::create_symlink(dir / "elsewhere", dir / "run");
    make_runnable(dir / "run");
    // The target is checked by its own path, since a mode changed through the link would land
    // there.
    EXPECT_EQ(std::filesystem::status(dir / "elsewhere").permissions(), static_cast<std::filesystem::perms>(0644));
}

}  // namespace
}  // namespace qm
