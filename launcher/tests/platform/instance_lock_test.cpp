#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace qm::platform {
namespace {

using qm::testing::ChildProcess;
using qm::testing::TempFolder;

TEST(InstanceLock, TheFirstHoldsItAndASecondOpenFindsItTakenUntilTheFirstGoes) {
    TempFolder folder;
    const auto file = folder.path() / "launcher.lock";
    auto first = InstanceLock::try_acquire(file);
    ASSERT_TRUE(first.ok()) << first.error().message;
    ASSERT_TRUE(first->has_value()) << "nobody held it";

    auto second = InstanceLock::try_acquire(file);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_FALSE(second->has_value()) << "two holders of one lock";

    first->reset();
    auto third = InstanceLock::try_acquire(file);
    ASSERT_TRUE(third.ok()) << third.error().message;
    EXPECT_TRUE(third->has_value()) << "the lock outlived its holder";
}

TEST(InstanceLock, AnotherProcessHoldsItForItsLife) {
    TempFolder folder;
    const auto file = folder.path() / "launcher.lock";
    ChildProcess holder(file.string());
    auto taken = InstanceLock::try_acquire(file);
    ASSERT_TRUE(taken.ok()) << taken.error().message;
    EXPECT_FALSE(taken->has_value()) << "the other process holds it";

    holder.end();
    auto free = InstanceLock::try_acquire(file);
    ASSERT_TRUE(free.ok()) << free.error().message;
    EXPECT_TRUE(free->has_value()) << "an ended process let go of it";
}

// A game the launcher starts runs on after the launcher has ended; it must not keep the lock
// and so keep the next launcher out.
TEST(InstanceLock, AProgramStartedWhileItIsHeldDoesNotKeepIt) {
    TempFolder folder;
    const auto file = folder.path() / "launcher.lock";
    auto held = InstanceLock::try_acquire(file);
    ASSERT_TRUE(held.ok() && held->has_value());
    int hold[2], started[2];
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(hold[1]);
        // The started program waits on its standard input, the test's pipe.
        ::dup2(hold[0], 0);
        ::execl("/bin/sh", "sh", "-c", "read line", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(hold[0]);
    ::close(started[1]);
    // The other end closes as the program starts: from then on only what it inherited is open.
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 0);
    ::close(started[0]);
    held->reset();

    auto again = InstanceLock::try_acquire(file);
    ::close(hold[1]);
    ::waitpid(program, nullptr, 0);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_TRUE(again->has_value()) << "the started program inherited the lock";
}

TEST(InstanceLock, AFileThatCannotBeOpenedIsAnError) {
    TempFolder folder;
    auto missing_folder = InstanceLock::try_acquire(folder.path() / "no-such-folder" / "launcher.lock");
    ASSERT_FALSE(missing_folder.ok());
    EXPECT_EQ(missing_folder.error().code, std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace qm::platform
