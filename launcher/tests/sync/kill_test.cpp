// A sync killed at random points and run again always ends with a correct game and a
// readable installed.json.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state_files.h"
#include "sync_harness.h"
#include "support/watchdog.h"

extern char** environ;

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

json many_files(const std::string& version, int seed) {
    json files = json::array();
    files.push_back({{"path", "bin/run"}, {"text", "run " + version}});
    for (int i = 0; i < 12; ++i)
        files.push_back({{"path", "data/part" + std::to_string(i) + ".pak"}, {"size", 96 * 1024 + i}, {"seed", seed + i}});
    files.push_back({{"path", "data/copy.pak"}, {"size", 96 * 1024}, {"seed", seed}});  // shares a checksum
    return {{"gameId", "quill-test"}, {"version", version}, {"executable", "bin/run"}, {"files", files}};
}

// Where a kill lands: on entry to the `nth` call of `system_call` by one thread of the
// child, so the moments are points in the sync's own progress, not in time.
struct KillPoint {
    const char* system_call;
    int nth;
};

// The calls that mark the sync's steps: reading the network, writing files, flushing them
// and naming them, and the commit's flushes, with about as many of each as a whole sync of
// one release makes; a kill point is one of those.
constexpr struct {
    const char* system_call;
    int within;
} kSteps[] = {
    {"recvfrom", 200}, {"write", 18}, {"fsync", 14}, {"rename", 27}, {"renameat", 4}, {"syncfs", 2}, {"mkdirat", 4},
};

class KillTest : public SyncTest {
protected:
    // Starts one sync in a child under strace, which kills it at `at`; a point the sync
    // never reaches lets it finish.
    pid_t spawn_child(const KillPoint& at) {
        const auto pem = root / "authority.pem";
        write_all(pem, studio->authority_pem());
        // The leak checker of a sanitizer build cannot run under ptrace.
        std::vector<std::string> args = {
            QM_STRACE, "-f", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0",
            "-e", std::string("trace=") + at.system_call,
            "-e", std::string("inject=") + at.system_call + ":signal=SIGKILL:when=" + std::to_string(at.nth),
            QM_SYNC_KILL_CHILD, (root / "data").string(), install_dir.string(), studio->url(""), pem.string(),
            "quill-test"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        return pid;
    }

    void expect_correct(const json& manifest) {
        for (const auto& f : manifest["files"]) {
            const auto path = game_dir("quill-test") / f["path"].get<std::string>();
            EXPECT_EQ(sha256_hex(read_all(path)), f["sha256"].get<std::string>()) << path;
        }
        auto installed = load_installed_file(app->data_dir);
        ASSERT_EQ(installed.load, FileLoad::Read);
        EXPECT_EQ(installed.games.at("quill-test").version, manifest["version"].get<std::string>());
    }

    // Kills syncs at random points. A sync that runs to its end has the studio publish the
    // next release, so that every round finds work to do; the last release is then synced to
    // its end in this process.
    void kill_then_finish(std::mt19937& random) {
        int version = 1;
        json manifest = publish(many_files("1." + std::to_string(version), 10));
        std::uniform_int_distribution<std::size_t> step(0, std::size(kSteps) - 1);
        constexpr int kRounds = 24;
        int killed = 0;
        for (int round = 0; round < kRounds; ++round) {
            const auto& chosen = kSteps[step(random)];
            const KillPoint at{chosen.system_call, std::uniform_int_distribution<int>(1, chosen.within)(random)};
            const pid_t pid = spawn_child(at);
            int status = 0;
            ::waitpid(pid, &status, 0);
            const auto installed = load_installed_file(app->data_dir);
            EXPECT_NE(installed.load, FileLoad::Unreadable)
                << "round " << round << ", killed at call " << at.nth << " of " << at.system_call;
            // strace ends itself with the signal that ended the sync.
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
                ++killed;
            } else {
                ++version;
                manifest = publish(many_files("1." + std::to_string(version), 10 + 30 * version));
            }
        }
        std::printf("kill test: %d of %d syncs killed, over %d releases\n", killed, kRounds, version);
        const auto installed = load_installed_file(app->data_dir);
        app->installed_games.with([&](InstalledGames& games) { games = installed.games; });
        const auto done = sync("quill-test");
        ASSERT_EQ(done["phase"], "done") << done.dump() << log_text();
        expect_correct(manifest);
    }
};

TEST_F(KillTest, SyncKilledAtRandomPointsEndsWithACorrectGame) {
    Watchdog watchdog("SyncKilledAtRandomPointsEndsWithACorrectGame");
    // The kill points come from this seed; a failure names it, and QM_KILL_TEST_SEED repeats it.
    const char* given = std::getenv("QM_KILL_TEST_SEED");
    const std::uint32_t seed =
        given ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("kill test seed: %u\n", static_cast<unsigned>(seed));
    SCOPED_TRACE("kill test seed " + std::to_string(seed));
    std::mt19937 random(seed);
    kill_then_finish(random);
}

}  // namespace
}  // namespace qm::sync::testing
