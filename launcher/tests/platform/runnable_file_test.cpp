#include "platform/runnable_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

class RunnableFileTest : public testing::TempFolderTest {};

TEST_F(RunnableFileTest, ARunnableFileMayBeRunByWhoeverMayReadIt) {
    struct Row {
        const char* why;
        fs::perms before;
        fs::perms after;
    };
    const auto p = [](unsigned bits) { return static_cast<fs::perms>(bits); };
    const Row rows[] = {
        {"everyone reads", p(0644), p(0755)},
        {"the group reads", p(0640), p(0750)},
        {"only the owner reads", p(0600), p(0700)},
        {"only the owner, and only reads", p(0400), p(0500)},
        {"execute bits already there stay", p(0711), p(0711)},
    };
    for (const auto& row : rows) {
        const auto file = dir / "run";
        write_file(file, "#!/bin/sh\n");
        fs::permissions(file, row.before);
        make_runnable(file);
        EXPECT_EQ(fs::status(file).permissions(), row.after) << row.why;
        fs::permissions(file, fs::perms::owner_all);
        fs::remove(file);
    }
}

// The release's start file may be a link to a file of the user's: its mode is not ours to change.
TEST_F(RunnableFileTest, ALinkIsLeftAsItIs) {
    write_file(dir / "elsewhere", "x");
    fs::permissions(dir / "elsewhere", static_cast<fs::perms>(0644));
    fs::create_symlink(dir / "elsewhere", dir / "run");
    make_runnable(dir / "run");
    EXPECT_EQ(fs::status(dir / "elsewhere").permissions(), static_cast<fs::perms>(0644));
}

}  // namespace
}  // namespace qm
