// A failure of the operating system carries its errno beside the text, so that callers tell
// failures apart by code and never by the wording of a message.
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/durable_write.h"
#include "platform/folder_write_lock.h"
#include "platform/machine_guid.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

class FailureCodes : public testing::TempFolderTest {};

TEST_F(FailureCodes, CarryTheSystemsCode) {
    // A regular file that two rows use where a folder is needed: once as the folder to lock, once
    // as the parent of a new folder.
    testing::write_file(dir / "a-file", "x");
    struct Row {
        const char* why;
        std::function<Result<void>()> fail;
        std::errc code;
    };
    // Drops the value of whichever result it is given, so that calls returning different types fit
    // the one signature in Row. A success stays a success, and an error is handed on with its code
    // and message untouched.
    const auto failure = [](auto result) -> Result<void> {
        if (result.ok()) return {};
        return result.error();
    };
    const std::vector<Row> rows = {
        {"no machine id file", [&] { return failure(platform::read_machine_guid(std::vector{dir / "missing"})); },
         std::errc::no_such_file_or_directory},
        {"a write lock on a folder that is not there", [&] { return failure(FolderWriteLock::acquire(dir / "gone")); },
         std::errc::no_such_file_or_directory},
        {"a write lock on a file", [&] { return failure(FolderWriteLock::acquire(dir / "a-file")); },
         std::errc::not_a_directory},
        {"folders below a file", [&] { return create_folders(dir / "a-file" / "below"); }, std::errc::not_a_directory},
    };
    for (const auto& row : rows) {
        const auto result = row.fail();
        // A success ends the test here, before error() is read below.
        ASSERT_FALSE(result.ok()) << row.why;
        EXPECT_TRUE(result.error().code == row.code) << row.why << ": the code is " << result.error().code;
        // The message must be the system's bare text for the code, so a path or an operation added
        // to it would fail the row.
        EXPECT_EQ(result.error().message, std::make_error_code(row.code).message()) << row.why;
    }
}

}  // namespace
}  // namespace qm
