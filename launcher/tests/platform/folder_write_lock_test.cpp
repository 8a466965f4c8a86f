/*
 * Takes the lock on a temporary folder and asks, through a second open of that folder, whether it
 * is still held. This works inside one process because flock belongs to the open file description,
 * so a separate open conflicts like a stranger's would.
 */
#include "platform/folder_write_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace qm {
namespace {

class FolderWriteLockTest : public testing::TempFolderTest {
protected:
    // Whether another open handle on the folder could take the lock now.
    bool free_for_another() {
        const int other = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(other, 0);
        // LOCK_NB turns a held lock into an immediate failure; a waiting call would hang, as the
        // test itself is the holder. A lock won here goes again with the close below.
        const bool taken = ::flock(other, LOCK_EX | LOCK_NB) == 0;
        ::close(other);
        return taken;
    }
};

TEST_F(FolderWriteLockTest, IsHeldWhileItsOwnerLivesWhereverItMoves) {
    std::optional<FolderWriteLock> moved;
    {
        auto lock = FolderWriteLock::acquire(dir);
        ASSERT_TRUE(lock.ok()) << lock.error().message;
        moved.emplace(std::move(lock).value());
    }
    EXPECT_FALSE(free_for_another()) << "the first owner going must not release what the second holds";
    FolderWriteLock again = std::move(*moved);
    // Destroys the moved-from lock while the new owner lives: had the move left the descriptor
    // behind, this would release it.
    moved.reset();
    EXPECT_FALSE(free_for_another());
    EXPECT_GE(again.fd(), 0);
}

TEST_F(FolderWriteLockTest, IsReleasedWhenItGoes) {
    {
        auto lock = FolderWriteLock::acquire(dir);
        ASSERT_TRUE(lock.ok()) << lock.error().message;
        EXPECT_FALSE(free_for_another());
    }
    EXPECT_TRUE(free_for_another());
}

}  // namespace
}  // namespace qm
