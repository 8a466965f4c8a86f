/*
 * Checks how a launcher claims its data folder, how a restarted one waits for the process it
 * replaces, and how the restart origin is read from the environment. Child processes play the
 * other launchers, because the claim depends on a lock file held by another process and on that
 * process ending.
 */
#include "shell/instance.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace qm::shell {
namespace {

using namespace std::chrono_literals;
using qm::testing::ChildProcess;
using qm::testing::ScopedEnv;
using qm::testing::TempFolder;

TEST(InstanceClaim, TheFirstStartHoldsTheFolderAndASecondFindsItHeld) {
    TempFolder folder;
    auto first = claim_instance(folder.path(), std::nullopt);
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(first->instance, Instance::First);
    EXPECT_TRUE(first->lock.has_value());

    // `first` is still in scope here and keeps its lock. A held folder is an ordinary outcome and
    // not an error: the result is ok, says Another and carries no lock.
    auto second = claim_instance(folder.path(), std::nullopt);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(second->instance, Instance::Another);
    EXPECT_FALSE(second->lock.has_value());

    TempFolder other;
    auto beside = claim_instance(other.path(), std::nullopt);
    ASSERT_TRUE(beside.ok()) << beside.error().message;
    EXPECT_EQ(beside->instance, Instance::First) << "a launcher of another folder runs beside it";
}

// A restart: the old launcher still holds the folder when the new one first tries; it ends
// while the new one waits for it.
TEST(InstanceClaim, ARestartWaitsForTheLauncherItReplaces) {
    TempFolder folder;
    ChildProcess old_launcher((folder.path() / std::string(kInstanceLockName)).string());
    std::vector<int> waited_for;
    // The wait is passed in so that the test controls the moment: the old launcher lets go only
    // once claim_instance has found the folder held and begun to wait. The real wait then runs on
    // its pid. The 60s is an upper limit, not a delay.
    auto claim = claim_instance(folder.path(), old_launcher.pid(), 60s, [&](int pid, std::chrono::milliseconds limit) {
        waited_for.push_back(pid);
        old_launcher.let_go();
        return platform::wait_for_process_end(pid, limit);
    });
    ASSERT_TRUE(claim.ok()) << claim.error().message;
    EXPECT_EQ(claim->instance, Instance::First);
    // Comparing the whole list also checks that the wait was called exactly once.
    EXPECT_EQ(waited_for, std::vector<int>{old_launcher.pid()});
}

TEST(InstanceClaim, ARestartLeavesWhenTheFolderStaysHeld) {
    struct Case {
        const char* why;
        bool restarted_process_ends;
    };
    const Case cases[] = {
        {"the process it restarts is not the one that holds the folder", true},
        {"the process it restarts does not end within the patience", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempFolder folder;
        ChildProcess holder((folder.path() / std::string(kInstanceLockName)).string());
        // Started without a lock path, so this process holds no folder. The lock stays with
        // `holder` in both rows.
        ChildProcess restarted;
        if (c.restarted_process_ends) restarted.end();
        // Neither row has to sit out a long wait. In the first, the restarted process is already
        // gone, so the 60s are not used up, yet `holder` still has the folder. In the second, it
        // keeps running and a patience of 0s runs out at once.
        auto claim = claim_instance(folder.path(), restarted.pid(), c.restarted_process_ends ? 60s : 0s);
        ASSERT_TRUE(claim.ok()) << claim.error().message;
        EXPECT_EQ(claim->instance, Instance::Another);
    }
}

TEST(InstanceClaim, AppIdsTellFoldersApart) {
    const std::string identifier = "com.quillmarsh-games.launcher";
    const auto here = instance_app_id(identifier, "/home/you/.local/share/com.quillmarsh-games.launcher");
    // The id has to be the same for the same folder on every call, or a second start could not be
    // matched with the first.
    EXPECT_EQ(here, instance_app_id(identifier, "/home/you/.local/share/com.quillmarsh-games.launcher"));
    EXPECT_NE(here, instance_app_id(identifier, "/home/other/.local/share/com.quillmarsh-games.launcher"));
    EXPECT_TRUE(here.starts_with(identifier + ".")) << here;
}

TEST(RestartOrigin, IsReadOnceAndOnlyAsAProcessId) {
    struct Case {
        std::optional<std::string> value;
        std::optional<int> origin;
        const char* why;
    };
    // The whole text must be a positive number that fits an int: "42x" is refused despite its
    // leading digits, and 99999999999 is above 2147483647.
    const Case cases[] = {
        {"4242", 4242, "a process id"},
        {std::nullopt, std::nullopt, "an ordinary start"},
        {"", std::nullopt, "empty"},
        {"42x", std::nullopt, "not a number"},
        {"-42", std::nullopt, "negative"},
        {"0", std::nullopt, "no process has id 0"},
        {"99999999999", std::nullopt, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ScopedEnv env({{std::string(kRestartVariable), c.value}});
        // This first call must come before the getenv check, as it is the call that removes the
        // variable, even when the value is refused.
        EXPECT_EQ(take_restart_origin(), c.origin);
        EXPECT_EQ(std::getenv(std::string(kRestartVariable).c_str()), nullptr) << "a started game would inherit it";
        EXPECT_EQ(take_restart_origin(), std::nullopt) << "read once";
    }
}

}  // namespace
}  // namespace qm::shell
