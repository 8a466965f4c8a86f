// What reaches the disk before the commit: a sync run in a process of its own under strace,
// its renames and flushes read from the trace in the order they were made.
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sync_harness.h"
#include "support/watchdog.h"

extern char** environ;

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

struct Call {
    std::string name;
    std::vector<std::string> paths;  // the quoted paths, then the paths of the descriptors
};

class FlushOrderTest : public SyncTest {
protected:
    // Runs one sync of the game in the kill test's child under strace.
    std::vector<Call> traced_sync(const std::string& game_id) {
        const auto pem = root / "authority.pem";
        const auto log = root / "strace.log";
        write_all(pem, studio->authority_pem());
        // The leak checker of a sanitizer build cannot run under ptrace; the kill test runs
        // the same child with it.
        std::vector<std::string> args = {QM_STRACE, "-f", "-qq", "-y", "-s", "4096", "-o", log.string(),
                                         "-E", "ASAN_OPTIONS=detect_leaks=0",
                                         "-e", "trace=rename,renameat,renameat2,fsync,fdatasync,syncfs,sync",
                                         QM_SYNC_KILL_CHILD, (root / "data").string(), install_dir.string(),
                                         studio->url(""), pem.string(), game_id};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the sync did not end done\n" << log_text();

        // "pid name(args) = result", or the first half of a call another thread interrupted.
        // A name is quoted; a descriptor is followed by its path in <>, and a name relative
        // to it (renameat) is joined to that path.
        const std::regex call(R"(^\d+ +(\w+)\((.*)$)");
        const std::regex token(R"re("([^"]*)"|<(/[^>]*)>)re");
        std::vector<Call> calls;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_match(line, m, call)) continue;
            Call c{m[1], {}};
            const std::string rest = m[2];
            std::string folder;
            for (auto it = std::sregex_iterator(rest.begin(), rest.end(), token); it != std::sregex_iterator(); ++it) {
                if ((*it)[2].matched) {
                    folder = (*it)[2].str();
                    if (c.name.rfind("rename", 0) != 0) c.paths.push_back(folder);
                    continue;
                }
                const std::string name = (*it)[1].str();
                c.paths.push_back(name.rfind('/', 0) == 0 || folder.empty() ? name : folder + "/" + name);
                folder.clear();
            }
            calls.push_back(std::move(c));
        }
        return calls;
    }
};

bool is_flush(const Call& c) {
    return c.name == "fsync" || c.name == "fdatasync" || c.name == "syncfs" || c.name == "sync";
}

bool is_rename(const Call& c) { return c.name.rfind("rename", 0) == 0 && c.paths.size() >= 2; }

// Shared copies are flushed in batches, not each on its own; and every placed file is on
// the disk before manifest.json names the new release.
TEST_F(FlushOrderTest, PlacedFilesReachTheDiskBeforeTheCommitInFewFlushes) {
    Watchdog watchdog(120s, "PlacedFilesReachTheDiskBeforeTheCommitInFewFlushes");
    constexpr int kCopies = 300;
    json files = json::array({{{"path", "bin/run"}, {"text", "run"}}});
    for (int i = 0; i < kCopies; ++i) files.push_back({{"path", "same/" + std::to_string(i)}, {"text", "same"}});
    publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "bin/run"}, {"files", files}});

    const auto calls = traced_sync("quill-test");
    const std::string game = game_dir("quill-test").string() + "/";
    const std::string metadata = game + ".qvx/";
    const auto in_game_files = [&](const std::string& path) {
        return path.rfind(game, 0) == 0 && path.rfind(metadata, 0) != 0;
    };

    std::size_t commit = calls.size(), last_placed = calls.size(), placed = 0, flushes = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (is_flush(calls[i])) ++flushes;
        if (!is_rename(calls[i])) continue;
        if (calls[i].paths[1] == metadata + "manifest.json" && commit == calls.size()) commit = i;
        if (in_game_files(calls[i].paths[1]) && commit == calls.size()) {
            last_placed = i;
            ++placed;
        }
    }
    ASSERT_LT(commit, calls.size()) << "manifest.json was never renamed into place";
    ASSERT_EQ(placed, static_cast<std::size_t>(kCopies + 1)) << "every file renamed into the game folder";
    EXPECT_LT(flushes, static_cast<std::size_t>(kCopies / 10)) << "a flush per copy";

    // syncfs covers the whole file system; an fsync only the game folder's own files and folders.
    bool flushed_between = false;
    for (std::size_t i = last_placed + 1; i < commit; ++i) {
        const auto& c = calls[i];
        if (c.name == "syncfs" || c.name == "sync" ||
            (c.name == "fsync" && !c.paths.empty() && (c.paths[0] + "/" == game || in_game_files(c.paths[0]))))
            flushed_between = true;
    }
    EXPECT_TRUE(flushed_between) << "manifest.json renamed before the placed files were flushed";
}

}  // namespace
}  // namespace qm::sync::testing
