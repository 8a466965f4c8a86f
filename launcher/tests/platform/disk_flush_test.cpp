#include "platform/disk_flush.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

using DiskFlushTest = testing::TempFolderTest;

// The sync engine skips a changed folder that is gone or no longer a real folder by these
// error codes, so each way a flush is refused must say which it is.
TEST_F(DiskFlushTest, AFlushRefusedSaysWhyByItsCode) {
    fs::create_directories(dir / "real");
    write_file(dir / "file", "x");
    fs::create_directory_symlink(dir / "real", dir / "folder-link");
    fs::create_symlink(dir / "file", dir / "file-link");
    struct Row {
        const char* why;
        std::function<Result<void>()> flush;
        std::errc code;  // std::errc{} when the flush succeeds
    };
    const Row rows[] = {
        {"a real folder is flushed", [&] { return flush_folder(dir / "real", LinkAtPath::Refuse); }, std::errc{}},
        {"a link to a folder is followed when asked",
         [&] { return flush_folder(dir / "folder-link", LinkAtPath::Follow); }, std::errc{}},
        {"a link to a folder is refused otherwise, as no folder",
         [&] { return flush_folder(dir / "folder-link", LinkAtPath::Refuse); }, std::errc::not_a_directory},
        {"a file is no folder", [&] { return flush_folder(dir / "file", LinkAtPath::Follow); }, std::errc::not_a_directory},
        {"a folder that is gone", [&] { return flush_folder(dir / "gone", LinkAtPath::Follow); },
         std::errc::no_such_file_or_directory},
        {"a file is flushed", [&] { return flush_file(dir / "file"); }, std::errc{}},
        {"a link to a file is never followed", [&] { return flush_file(dir / "file-link"); },
         std::errc::too_many_symbolic_link_levels},
        {"nor for its data alone", [&] { return flush_file_data(dir / "file-link"); },
         std::errc::too_many_symbolic_link_levels},
    };
    for (const auto& row : rows) {
        const auto flushed = row.flush();
        if (row.code == std::errc{}) {
            EXPECT_TRUE(flushed.ok()) << row.why << ": " << flushed.error().message;
        } else {
            ASSERT_FALSE(flushed.ok()) << row.why;
            EXPECT_EQ(flushed.error().code, row.code) << row.why << ": " << flushed.error().message;
            EXPECT_EQ(flushed.error().message, std::make_error_code(row.code).message()) << row.why;
        }
    }
}

// The folder is opened once, when the flusher is made: a folder it could not open fails every
// flush with the reason the open had, though the folder exists by then.
TEST_F(DiskFlushTest, AFolderHeldOpenKeepsTheReasonItCouldNotBeOpened) {
    const FolderOnDisk missing(dir / "later");
    fs::create_directories(dir / "later");
    ASSERT_FALSE(missing.opened().ok());
    const auto flushed = missing.flush_file_system();
    ASSERT_FALSE(flushed.ok());
    EXPECT_EQ(flushed.error().message, missing.opened().error().message);
    EXPECT_EQ(flushed.error().code, std::errc::no_such_file_or_directory);

    const FolderOnDisk there(dir / "later");
    EXPECT_TRUE(there.opened().ok());
    EXPECT_TRUE(there.flush_file_system().ok());
}

}  // namespace
}  // namespace qm
