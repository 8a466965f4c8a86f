// What reaches the disk before the commit: a sync run in a process of its own under strace,
// its renames and flushes read from the trace in the order they were made.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sync/changed_folders.h"
#include "sync/staging_flusher.h"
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

// The calls between the last file placed in the game folder and the rename that puts
// manifest.json in place: the flush that lets the records name the new release.
struct CommitWindow {
    std::size_t placed = 0;
    std::set<std::string> placed_folders;  // where files were renamed to
    bool committed = false;
    bool file_system_flushed = false;  // syncfs or sync in the window
    std::set<std::string> fsynced;     // paths flushed one by one in the window

    CommitWindow(const std::vector<Call>& calls, const std::filesystem::path& game_dir) {
        const std::string game = game_dir.string() + "/";
        const std::string metadata = game + ".qvx/";
        const auto in_game_files = [&](const std::string& path) {
            return path.rfind(game, 0) == 0 && path.rfind(metadata, 0) != 0;
        };
        std::size_t commit = calls.size(), last_placed = 0;
        for (std::size_t i = 0; i < calls.size() && commit == calls.size(); ++i) {
            if (!is_rename(calls[i])) continue;
            if (calls[i].paths[1] == metadata + "manifest.json") commit = i;
            if (in_game_files(calls[i].paths[1])) {
                last_placed = i;
                ++placed;
                placed_folders.insert(std::filesystem::path(calls[i].paths[1]).parent_path().string());
            }
        }
        committed = commit < calls.size();
        for (std::size_t i = last_placed + 1; i < commit; ++i) {
            const auto& c = calls[i];
            if (c.name == "syncfs" || c.name == "sync") file_system_flushed = true;
            if (c.name == "fsync" && !c.paths.empty()) fsynced.insert(c.paths[0]);
        }
    }

    // syncfs covers the whole file system; an fsync only the folder it is given.
    bool placed_files_flushed() const {
        return file_system_flushed || std::all_of(placed_folders.begin(), placed_folders.end(),
                                                  [&](const std::string& folder) { return fsynced.contains(folder); });
    }
};

// Shared copies are flushed in batches, not each on its own; and every placed file is on
// the disk before manifest.json names the new release.
TEST_F(FlushOrderTest, PlacedFilesReachTheDiskBeforeTheCommitInFewFlushes) {
    Watchdog watchdog("PlacedFilesReachTheDiskBeforeTheCommitInFewFlushes");
    constexpr int kCopies = 300;
    json files = json::array({{{"path", "bin/run"}, {"text", "run"}}});
    for (int i = 0; i < kCopies; ++i) files.push_back({{"path", "same/" + std::to_string(i)}, {"text", "same"}});
    publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "bin/run"}, {"files", files}});

    const auto calls = traced_sync("quill-test");
    const CommitWindow window(calls, game_dir("quill-test"));
    ASSERT_TRUE(window.committed) << "manifest.json was never renamed into place";
    ASSERT_EQ(window.placed, static_cast<std::size_t>(kCopies + 1)) << "every file renamed into the game folder";
    EXPECT_LT(std::count_if(calls.begin(), calls.end(), is_flush), kCopies / 10) << "a flush per copy";
    EXPECT_TRUE(window.placed_files_flushed()) << "manifest.json renamed before the placed files were flushed";
}

// A few changed folders are flushed each by itself, so that the commit does not wait for
// unrelated data on the disk; past that, one flush of the file system costs less.
TEST_F(FlushOrderTest, TheCommitFlushesEachChangedFolderOrElseTheFileSystem) {
    Watchdog watchdog("TheCommitFlushesEachChangedFolderOrElseTheFileSystem");
    const struct {
        const char* game;
        int folders;
        bool file_system;
        const char* why;
    } cases[] = {
        {"quill-few", 3, false, "three folders, each flushed alone"},
        {"quill-many", 2 * static_cast<int>(ChangedFolders::kFlushedAlone), true,
         "more folders than are worth a flush each"},
    };
    for (const auto& c : cases) {
        json files = json::array();
        for (int i = 0; i < c.folders; ++i)
            for (int j = 0; j < 2; ++j)
                files.push_back({{"path", "d" + std::to_string(i) + "/f" + std::to_string(j)},
                                 {"text", std::string(c.game) + " " + std::to_string(i) + " " + std::to_string(j)}});
        publish({{"gameId", c.game}, {"version", "1.0"}, {"executable", "d0/f0"}, {"files", files}});

        const CommitWindow window(traced_sync(c.game), game_dir(c.game));
        ASSERT_TRUE(window.committed) << c.why;
        EXPECT_EQ(window.file_system_flushed, c.file_system) << c.why;
        EXPECT_TRUE(window.placed_files_flushed()) << c.why;
        EXPECT_TRUE(c.file_system || window.fsynced.contains(game_dir(c.game).string())) << c.why;
    }
}

// A large download gets its staged name once its own data is flushed, without waiting for a
// flush of the whole file system; small downloads still share such flushes.
TEST_F(FlushOrderTest, ALargeDownloadIsFlushedByItselfBeforeItsStagedName) {
    Watchdog watchdog("ALargeDownloadIsFlushedByItselfBeforeItsStagedName");
    constexpr int kSmall = 200;
    json files = json::array({{{"path", "data/world.pak"}, {"size", StagingFlusher::kBatchBytes}, {"seed", 3}}});
    for (int i = 0; i < kSmall; ++i)
        files.push_back({{"path", "small/" + std::to_string(i)}, {"text", "small " + std::to_string(i)}});
    const json manifest =
        publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "small/0"}, {"files", files}});

    const auto calls = traced_sync("quill-test");
    const std::string staged_dir = staging("quill-test").string() + "/";
    const auto staged_rename = [&](const Call& c, const std::string& sha) {
        return is_rename(c) && c.paths[0] == staged_dir + sha + ".part" && c.paths[1] == staged_dir + sha;
    };

    const std::string large = manifest["files"][0]["sha256"];
    std::size_t named = calls.size();
    for (std::size_t i = 0; i < calls.size() && named == calls.size(); ++i)
        if (staged_rename(calls[i], large)) named = i;
    ASSERT_LT(named, calls.size()) << "the large file never got its staged name";
    bool own_flush = false;
    for (std::size_t i = 0; i < named; ++i) {
        const auto& c = calls[i];
        const bool own = !c.paths.empty() && c.paths[0] == staged_dir + large + ".part";
        if ((c.name == "fdatasync" || c.name == "fsync") && own) own_flush = true;
        EXPECT_FALSE(c.name == "syncfs" || c.name == "sync") << "the large file waited for a flush of the file system";
    }
    EXPECT_TRUE(own_flush) << "the large file was named before its own data was flushed";

    std::size_t small_named = 0, flushes = 0;
    bool file_system_flushed = false;
    for (const auto& c : calls) {
        if (c.name == "syncfs") file_system_flushed = true;
        if (is_flush(c)) ++flushes;
        for (int i = 1; i <= kSmall; ++i) {
            if (!staged_rename(c, manifest["files"][i]["sha256"])) continue;
            ++small_named;
            EXPECT_TRUE(file_system_flushed) << "a small file was named before any flush covered it";
        }
    }
    EXPECT_EQ(small_named, static_cast<std::size_t>(kSmall));
    EXPECT_LT(flushes, static_cast<std::size_t>(kSmall / 10)) << "a flush per small file";
}

// Many small downloads are named in batches cut by count, long before their bytes would fill
// one: what waits for the flush stays bounded however many files a release lists.
TEST_F(FlushOrderTest, SmallDownloadsAreNamedInBatchesOfBoundedCount) {
    Watchdog watchdog("SmallDownloadsAreNamedInBatchesOfBoundedCount");
    const int count = static_cast<int>(StagingFlusher::kBatchFiles) + 10;
    json files = json::array();
    for (int i = 0; i < count; ++i) files.push_back({{"path", "f/" + std::to_string(i)}, {"text", std::to_string(i)}});
    publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "f/0"}, {"files", files}});

    const auto calls = traced_sync("quill-test");
    const std::string staged_dir = staging("quill-test").string() + "/";
    std::size_t batches = 0, named = 0;
    for (const auto& c : calls) {
        if (is_rename(c) && c.paths[1].rfind(staged_dir, 0) == 0 && c.paths[0] == c.paths[1] + ".part") ++named;
        // A flush of the file system that came while staged names were still to give.
        if (c.name == "syncfs" && named < static_cast<std::size_t>(count)) ++batches;
    }
    EXPECT_EQ(named, static_cast<std::size_t>(count));
    EXPECT_EQ(batches, 2u) << "a batch of " << StagingFlusher::kBatchFiles << " files, then the rest";
}

}  // namespace
}  // namespace qm::sync::testing
