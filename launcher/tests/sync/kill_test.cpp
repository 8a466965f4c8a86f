// A sync killed at random moments and run again always ends with a correct game and a
// readable installed.json.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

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

class KillTest : public SyncTest {
protected:
    pid_t spawn_child() {
        const auto pem = root / "authority.pem";
        write_all(pem, studio->authority_pem());
        std::vector<std::string> args = {QM_SYNC_KILL_CHILD, (root / "data").string(), install_dir.string(),
                                         studio->url(""), pem.string(), "quill-test"};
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

    // Kills the sync at random moments, then lets one run to its end in this process.
    void kill_then_finish(const json& release, std::mt19937& random) {
        const json manifest = publish(release);
        std::uniform_int_distribution<int> delay_ms(0, 400);
        for (int round = 0; round < 12; ++round) {
            fault({{"path", "/files/*"}, {"kind", "trickle"}, {"pieceBytes", 8192}, {"intervalMs", 3}, {"times", 1000}});
            const pid_t pid = spawn_child();
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            const auto installed = load_installed_file(app->data_dir);
            EXPECT_NE(installed.load, FileLoad::Unreadable) << "round " << round;
            ASSERT_TRUE(studio->reset().ok());
            publish(release);
        }
        const auto installed = load_installed_file(app->data_dir);
        app->installed_games.with([&](InstalledGames& games) { games = installed.games; });
        const auto done = sync("quill-test");
        ASSERT_EQ(done["phase"], "done") << done.dump() << log_text();
        expect_correct(manifest);
    }
};

TEST_F(KillTest, SyncKilledAtRandomPointsEndsWithACorrectGame) {
    Watchdog watchdog(170s, "SyncKilledAtRandomPointsEndsWithACorrectGame");
    // The kill moments come from this seed; a failure names it, and QM_KILL_TEST_SEED repeats it.
    const char* given = std::getenv("QM_KILL_TEST_SEED");
    const std::uint32_t seed =
        given ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("kill test seed: %u\n", static_cast<unsigned>(seed));
    SCOPED_TRACE("kill test seed " + std::to_string(seed));
    std::mt19937 random(seed);
    kill_then_finish(many_files("1.0", 10), random);
    kill_then_finish(many_files("2.0", 40), random);
}

}  // namespace
}  // namespace qm::sync::testing
