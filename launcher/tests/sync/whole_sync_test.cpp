// Whole syncs through the commands: the events, the tree on disk and the metadata files.
#include <sys/stat.h>

#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "base/ascii_case.h"

#include "core/state_files.h"
#include "sync/manifest.h"
#include "sync/verified_cache.h"
#include "sync_harness.h"
#include "support/watchdog.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

// Gives the contents inline, without size or checksum; the tests take the checksum from the
// manifest that publish returns.
json file(const std::string& path, const std::string& text) { return {{"path", path}, {"text", text}}; }

// The start file is fixed to bin/run, so the file list passed in has to contain that path. The
// default id is the game that most tests sync.
json release(const std::string& version, json files, const std::string& game_id = "quill-test") {
    return {{"gameId", game_id}, {"version", version}, {"executable", "bin/run"}, {"files", std::move(files)}};
}

// The three metadata files agree with the release that was just installed.
void expect_committed(AppState& app, const std::filesystem::path& game, const json& manifest) {
    // Read from disk rather than from memory, so the check covers what a restarted launcher would
    // find.
    const auto written = read_all(game / ".qvx" / "manifest.json");
    auto parsed = parse_manifest(written);
    ASSERT_TRUE(parsed.ok()) << written;
    // Compares parsed values, so whitespace in the written file does not matter.
    EXPECT_EQ(json::parse(written), manifest);
    auto cache = parse_verified_cache(read_all(game / ".qvx" / "verified.json"));
    ASSERT_TRUE(cache.ok());
    // Together with the loop over the cache below, this makes the two sets of paths equal: a
    // listed file must have an entry with its checksum, and an entry must belong to a listed file.
    for (const auto& f : manifest["files"]) {
        ASSERT_TRUE(cache->contains(f["path"].get<std::string>())) << f["path"];
        EXPECT_EQ(cache->at(f["path"].get<std::string>()).sha256, f["sha256"].get<std::string>());
    }
    // By the exact path: a spelling the release no longer names is not the release's file.
    std::set<std::string> listed;
    for (const auto& f : manifest["files"]) listed.insert(f["path"].get<std::string>());
    for (const auto& [path, entry] : *cache) EXPECT_TRUE(listed.contains(path)) << path << " is not listed";
    // A finished sync leaves no staging folder behind, so a leftover here means that the commit
    // did not clear up after itself.
    EXPECT_FALSE(std::filesystem::exists(game / ".qvx" / "staging"));
    auto installed = load_installed_file(app.data_dir);
    ASSERT_EQ(installed.load, FileLoad::Read);
    // at() throws when the game has no record, which fails the test as well.
    const auto& record = installed.games.at(manifest["gameId"].get<std::string>());
    EXPECT_EQ(record.version, manifest["version"].get<std::string>());
    EXPECT_EQ(record.install_path, game.string());
}

// The two files with the text "same" share one checksum. They are fetched once but count twice in
// the totals: 10 + 4 + 4 + 5 = 23 bytes and 4 changed files from 3 downloads.
TEST_F(SyncTest, InstallsReleaseAndCommitsMetadata) {
    Watchdog watchdog("InstallsReleaseAndCommitsMetadata");
    const auto manifest = publish(release("1.0", {file("bin/run", "#!/bin/sh\n"), file("data/a.txt", "same"),
                                                   file("data/b.txt", "same"), file("readme", "hello")}));
    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump() << log_text();
    EXPECT_EQ(done["message"], "Moss Harbor is installed. Ready to play.");
    // Comparing the dumped text pins the exact set of fields, so an extra or missing one fails
    // too.
    EXPECT_EQ(done["outcome"].dump(), R"({"bytes":23,"changed":4,"kind":"installed","version":"1.0"})");
    EXPECT_EQ(done["doneBytes"], done["totalBytes"]);
    EXPECT_EQ(done["totalBytes"], 23);
    EXPECT_EQ(done["speedBps"], 0);
    EXPECT_EQ(events.phases("quill-test"), "preparing,downloading,installing,done");
    // The .qvx folder exists at this point but is not part of the listing, so the expected trees
    // in these tests name game files alone.
    EXPECT_EQ(tree(game_dir("quill-test")),
              (std::vector<std::string>{"bin/run=10", "data/a.txt=4", "data/b.txt=4", "readme=5"}));
    EXPECT_EQ(requests("/files/").size(), 3u) << "one download per checksum\n" << log_text();
    struct stat st;
    ASSERT_EQ(::stat((game_dir("quill-test") / "bin/run").c_str(), &st), 0);
    // The mask covers execute permission for owner, group and others, and all three bits must be
    // set.
    EXPECT_EQ(st.st_mode & 0111, 0111u) << "the start file can be run";
    expect_committed(*app, game_dir("quill-test"), manifest);
    // The registry holds running syncs; a finished one must be gone from it, or the game could not
    // be started again.
    EXPECT_FALSE(registered("quill-test"));
}

TEST_F(SyncTest, VerifiesThenRepairsADamagedFile) {
    Watchdog watchdog("VerifiesThenRepairsADamagedFile");
    const auto manifest = publish(release("1.0", {file("bin/run", "run"), file("data/a.txt", "alpha")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");

    // The second argument asks for a full verify instead of a sync that relies on the cache.
    const auto verified = sync("quill-test", true);
    EXPECT_EQ(verified["message"], "Moss Harbor: every file checked and correct.");
    EXPECT_EQ(verified["outcome"]["kind"], "verified");
    EXPECT_EQ(verified["outcome"]["changed"], 0);

    // The size stays at 5 bytes, so a comparison of sizes would miss the damage. The new modified
    // time is what makes an ordinary sync read the file again.
    write_all(game_dir("quill-test") / "data/a.txt", "alphA");  // same size, new time
    // The request log keeps growing across syncs, so the count is taken first and the repair is
    // measured as the difference.
    const auto before = requests("/files/").size();
    const auto repaired = sync("quill-test");
    EXPECT_EQ(repaired["message"], "Moss Harbor: 1 damaged or missing file restored.") << repaired.dump();
    EXPECT_EQ(repaired["outcome"]["kind"], "repaired");
    EXPECT_EQ(read_all(game_dir("quill-test") / "data/a.txt"), "alpha");
    EXPECT_EQ(requests("/files/").size(), before + 1) << log_text();
    expect_committed(*app, game_dir("quill-test"), manifest);
}

// The bytes the checking phase sets out to hash: its first event's total.
std::uint64_t checked_bytes(const std::vector<json>& seen) {
    // Starts at the second event because the first one comes before checking has a total. If no
    // later preparing event exists, the result is the largest 64-bit value, which matches no
    // expected count and so fails the caller's comparison.
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i]["phase"] == "preparing") return seen[i]["totalBytes"].get<std::uint64_t>();
    return ~0ull;
}

// The files hold 3, 5 and 6 bytes. A new time on a.txt therefore costs 5 bytes of hashing, and a
// full verify costs 14. The rows share one installation and run in order, so the first row needs
// the cache exactly as the install left it.
TEST_F(SyncTest, CacheSparesUnchangedFilesAndVerifyHashesEverything) {
    Watchdog watchdog("CacheSparesUnchangedFilesAndVerifyHashesEverything");
    publish(release("1.0", {file("bin/run", "run"), file("a.txt", "alpha"), file("b.txt", "bravo!")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    struct Row {
        const char* why;
        bool verify;
        bool touch_a;
        std::uint64_t checked;
    };
    const Row rows[] = {
        {"unchanged files are trusted without reading", false, false, 0},
        {"a file with a new time is read again", false, true, 5},
        {"verify reads every file whatever the cache says", true, false, 14},
    };
    for (const auto& row : rows) {
        if (row.touch_a) {
            const auto path = game_dir("quill-test") / "a.txt";
            // Moves the time forward from its present value, so the change is seen even where the
            // file system stores times coarsely. The bytes stay the same, which is why the outcome
            // is still "verified".
            std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + 5s);
        }
        // checked_bytes looks from the start of the list, so events of an earlier sync would be
        // taken for this one's.
        events.clear();
        const auto done = sync("quill-test", row.verify);
        ASSERT_EQ(done["phase"], "done") << row.why;
        EXPECT_EQ(done["outcome"]["kind"], "verified") << row.why;
        EXPECT_EQ(checked_bytes(events.of("quill-test")), row.checked) << row.why;
        // Still the three downloads of the first install: rereading a file whose contents are
        // right fetches nothing.
        EXPECT_TRUE(requests("/files/").size() == 3u) << row.why << "\n" << log_text();
    }
}

// A game large enough to be surveyed by several threads at once, its files spread over
// folders in turn: each kind of change among thousands of unchanged files is found, and no
// other file is read or fetched.
TEST_F(SyncTest, RecheckOfALargeGameFindsEachChangeAndNothingElse) {
    Watchdog watchdog("RecheckOfALargeGameFindsEachChangeAndNothingElse");
    json files = json::array({file("bin/run", "run")});
    // Neighbouring numbers land in different folders: 1001 gives d2/f1001 and 1002 gives d3/f1002.
    // The number in the file name keeps paths unique.
    const auto name = [](int i) { return "d" + std::to_string(i % 9) + "/f" + std::to_string(i); };
    for (int i = 0; i < 5000; ++i) files.push_back(file(name(i), "t" + std::to_string(i)));
    const auto manifest = publish(release("1.0", files));
    // In place already: the first sync reads every file and fetches none.
    for (const auto& f : files)
        write_all(game_dir("quill-test") / f["path"].get<std::string>(), f["text"].get<std::string>());
    ASSERT_EQ(sync("quill-test")["phase"], "done") << log_text();
    // The files were put in place without a cache, so matching checksums are what spared the
    // downloads. This also makes the request count below start from zero.
    ASSERT_EQ(requests("/files/").size(), 0u) << log_text();

    events.clear();
    const auto unchanged = sync("quill-test");
    ASSERT_EQ(unchanged["phase"], "done");
    EXPECT_EQ(unchanged["outcome"]["kind"], "verified");
    EXPECT_EQ(checked_bytes(events.of("quill-test")), 0u) << "the cache vouches for every file";

    const auto game = game_dir("quill-test");
    const auto later = [&](const std::string& path) {
        std::filesystem::last_write_time(game / path, std::filesystem::last_write_time(game / path) + 5s);
    };
    // "x1001" is as long as "t1001", so the size cannot give the change away; the shifted time on
    // the next line must.
    write_all(game / name(1001), "x1001");  // other bytes, same length
    later(name(1001));
    later(name(2002));                           // only a new time
    std::filesystem::remove(game / name(3003));  // gone
    std::filesystem::remove(game / name(4004));  // a folder in its place
    // The path exists again but is not a file. The sync has to clear the folder away before the
    // restored file can take its name.
    std::filesystem::create_directory(game / name(4004));
    events.clear();
    const auto repaired = sync("quill-test");
    ASSERT_EQ(repaired["phase"], "done") << repaired.dump() << log_text();
    EXPECT_EQ(repaired["outcome"]["kind"], "repaired");
    // Files 1001, 3003 and 4004 are restored. File 2002 is read again, found correct and not
    // counted.
    EXPECT_EQ(repaired["outcome"]["changed"], 3);
    // 5 bytes each for 1001 and 2002. The removed file and the one replaced by a folder have
    // nothing to hash, so they add nothing to the total.
    EXPECT_EQ(checked_bytes(events.of("quill-test")), 10u) << "only the two files with a new time are read";
    EXPECT_EQ(requests("/files/").size(), 3u) << log_text();
    for (const int i : {1001, 2002, 3003, 4004}) EXPECT_EQ(read_all(game / name(i)), "t" + std::to_string(i));
    expect_committed(*app, game, manifest);
}

TEST_F(SyncTest, UpdateReplacesAddsAndDropsFilesAndClimbsEmptiedFolders) {
    Watchdog watchdog("UpdateReplacesAddsAndDropsFilesAndClimbsEmptiedFolders");
    publish(release("1.0", {file("bin/run", "run"), file("keep.txt", "keep"), file("change.txt", "old"),
                            file("old/deep/gone.txt", "gone"), file("Shared/Case.txt", "case")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    // Shares the folder "old" with a file that release 2.0 drops. The climb may remove old/deep
    // but must stop at "old", because this file is still in it.
    write_all(game_dir("quill-test") / "old" / "mine.txt", "user");  // never listed: stays
    const auto manifest = publish(release("2.0", {file("bin/run", "run"), file("keep.txt", "keep"),
                                                  file("change.txt", "new!"), file("new/added.txt", "added"),
                                                  file("shared/case.txt", "case")}));
    const auto before = requests("/files/").size();
    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump();
    // Letter case counts on this file system: shared/case.txt is a new file, and the old
    // spelling goes with its folder.
    EXPECT_EQ(done["message"], "Moss Harbor is updated to 2.0 (3 changed files, 13 B).");
    // The 13 bytes are "new!", "added" and "case": 4 + 5 + 4.
    EXPECT_EQ(tree(game_dir("quill-test")),
              (std::vector<std::string>{"bin/run=3", "change.txt=4", "keep.txt=4", "new/added.txt=5",
                                        "old/mine.txt=4", "shared/case.txt=4"}));
    // shared/case.txt is fetched although the old spelling held the same bytes, so the count is
    // three and not two.
    EXPECT_EQ(requests("/files/").size(), before + 3) << log_text();
    expect_committed(*app, game_dir("quill-test"), manifest);
}

TEST_F(SyncTest, DroppedFilesFoldersGoWhenEmptied) {
    struct Row {
        const char* why;
        bool cut_short;  // a kill stopped the last climb after its first folder
    };
    for (const Row row : {Row{"the climb in one go", false}, Row{"a climb cut short is finished by the next sync", true}}) {
        SCOPED_TRACE(row.why);
        Watchdog watchdog(row.why);
        std::filesystem::remove_all(game_dir("quill-test"));
        // Deleting the folder is not enough: the launcher's record of the installed game has to go
        // too, so that each row begins with a first install.
        app->installed_games.with([](InstalledGames& games) { games.clear(); });
        publish(release("1.0", {file("bin/run", "run"), file("old/deep/gone.txt", "gone")}));
        ASSERT_EQ(sync("quill-test")["phase"], "done");
        publish(release("2.0", {file("bin/run", "run")}));
        if (row.cut_short) {
            // Rebuilds the state after a kill: the file and its nearest folder are gone, "old" is
            // empty, and the metadata on disk still describes release 1.0. The next sync must
            // climb from a folder that no longer exists.
            std::filesystem::remove(game_dir("quill-test") / "old" / "deep" / "gone.txt");
            std::filesystem::remove(game_dir("quill-test") / "old" / "deep");
        }
        ASSERT_EQ(sync("quill-test")["phase"], "done");
        EXPECT_EQ(tree(game_dir("quill-test")), (std::vector<std::string>{"bin/run=3"}));
        ASSERT_TRUE(studio->reset().ok());
    }
}

// Only a file that is the new path's file stays: on this file system a name that differs in
// letter case is another file, unless both names lead to one file, as they do where the
// file system folds case.
TEST_F(SyncTest, UpdateThatOnlyChangesLetterCase) {
    struct Row {
        const char* why;
        // When true, the old spelling must survive: where a file system folds case, deleting it
        // would delete the new file as well.
        bool one_file;  // the new spelling is a second name of the old file
        std::vector<std::string> left;
    };
    const Row rows[] = {
        {"the old spelling goes, with its folder", false, {"bin/run=3", "data/a.pak=4"}},
        {"one file under both names stays", true, {"Data/A.pak=4", "bin/run=3", "data/a.pak=4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        Watchdog watchdog(row.why);
        const auto game = game_dir("quill-test");
        std::filesystem::remove_all(game);
        app->installed_games.with([](InstalledGames& games) { games.clear(); });
        publish(release("1.0", {file("bin/run", "run"), file("Data/A.pak", "pack")}));
        ASSERT_EQ(sync("quill-test")["phase"], "done");
        if (row.one_file) {
            std::filesystem::create_directories(game / "data");
            // A hard link gives one file two names, which imitates case folding on a file system
            // that tells the spellings apart.
            std::filesystem::create_hard_link(game / "Data" / "A.pak", game / "data" / "a.pak");
        }
        const auto manifest = publish(release("2.0", {file("bin/run", "run"), file("data/a.pak", "pack")}));
        const auto done = sync("quill-test");
        ASSERT_EQ(done["phase"], "done") << done.dump();
        EXPECT_EQ(tree(game), row.left);
        EXPECT_EQ(read_all(game / "data" / "a.pak"), "pack");
        // Holds for both rows: even where the old name stays on disk, the cache must list the new
        // spelling alone.
        expect_committed(*app, game, manifest);
        ASSERT_TRUE(studio->reset().ok());
    }
}

TEST_F(SyncTest, PauseInMidFileThenResumeWithRange) {
    Watchdog watchdog("PauseInMidFileThenResumeWithRange");
    const auto manifest = publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "big.bin"},
                                   {"files", {{{"path", "big.bin"}, {"size", 2 * 1024 * 1024}, {"seed", 9}}}}});
    // Sends 2 MiB in 64 pieces of 32 KiB, 25 ms apart, about 1.6 seconds in all, which leaves time
    // for the pause to arrive in mid-file.
    fault({{"path", "/files/*"}, {"kind", "trickle"}, {"pieceBytes", 32768}, {"intervalMs", 25}});
    // Set up before start, since the first progress event could otherwise pass unnoticed.
    stop_at_first_download_progress([this] { ASSERT_TRUE(commands.pause_sync(*app, "quill-test").ok()); });
    start("quill-test");
    const auto paused = events.wait_final("quill-test");
    EXPECT_EQ(paused["phase"], "paused");
    EXPECT_EQ(paused["speedBps"], 0);
    EXPECT_TRUE(paused["outcome"].is_null());
    EXPECT_FALSE(registered("quill-test"));

    const auto sha = manifest["files"][0]["sha256"].get<std::string>();
    // The partial file is named after the checksum, not the path, so the next sync can find it
    // again by what it should contain.
    const auto part = staging("quill-test") / (sha + ".part");
    ASSERT_TRUE(std::filesystem::exists(part));
    // Must lie strictly between zero and the full size; at either end the resume below would prove
    // nothing about ranges.
    const auto kept = std::filesystem::file_size(part);
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 2u * 1024 * 1024);

    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump() << log_text();
    const auto files = requests("/files/");
    ASSERT_EQ(files.size(), 2u) << log_text();
    EXPECT_FALSE(files[0]["headers"].contains("range"));
    // The range begins at the first byte not yet on disk: with 65536 bytes kept, the header reads
    // "bytes=65536-".
    EXPECT_EQ(files[1]["headers"]["range"], "bytes=" + std::to_string(kept) + "-") << log_text();
    // The checksum of the whole file shows that the kept part and the resumed part join without a
    // gap or an overlap.
    EXPECT_EQ(sha256_hex(read_all(game_dir("quill-test") / "big.bin")), sha);
}

TEST_F(SyncTest, CancelOfAFirstInstallRemovesOnlyWhatTheLauncherMade) {
    struct Row {
        const char* why;
        bool folder_existed;
    };
    for (const Row row : {Row{"a folder the launcher made goes", false}, Row{"the user's own folder stays", true}}) {
        SCOPED_TRACE(row.why);
        Watchdog watchdog("CancelOfAFirstInstallRemovesOnlyWhatTheLauncherMade");
        std::filesystem::remove_all(game_dir("quill-test"));
        // Writing the file also creates the game folder, so the launcher finds it already there
        // and must leave it in place.
        if (row.folder_existed) write_all(game_dir("quill-test") / "notes.txt", "my notes");
        publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "big.bin"},
                 {"files", {{{"path", "big.bin"}, {"size", 2 * 1024 * 1024}, {"seed", 9}}}}});
        fault({{"path", "/files/*"}, {"kind", "trickle"}, {"pieceBytes", 32768}, {"intervalMs", 25}});
        events.clear();
        stop_at_first_download_progress([this] { ASSERT_TRUE(commands.cancel_sync(app, emit, "quill-test").ok()); });
        start("quill-test");
        const auto last = events.wait_final("quill-test");
        EXPECT_EQ(last["phase"], "cancelled");
        // Clearing up must not emit anything after the final event, or a listener would see a
        // cancelled sync come back to life.
        EXPECT_EQ(events.all().back(), last) << "the final event comes last";
        if (row.folder_existed) {
            EXPECT_EQ(tree(game_dir("quill-test")), (std::vector<std::string>{"notes.txt=8"}));
            // The user's folder stays, but the launcher's own metadata folder inside it goes.
            EXPECT_FALSE(std::filesystem::exists(game_dir("quill-test") / ".qvx"));
        } else {
            EXPECT_FALSE(std::filesystem::exists(game_dir("quill-test")));
        }
        ASSERT_TRUE(studio->reset().ok());
    }
}

TEST_F(SyncTest, CancelOfAnUpdateKeepsTheInstalledRelease) {
    Watchdog watchdog("CancelOfAnUpdateKeepsTheInstalledRelease");
    const auto first = publish(release("1.0", {file("bin/run", "run"), file("a.txt", "one")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    publish({{"gameId", "quill-test"}, {"version", "2.0"}, {"executable", "bin/run"},
             {"files", {{{"path", "bin/run"}, {"text", "run"}}, {{"path", "big.bin"}, {"size", 2 * 1024 * 1024}}}}});
    fault({{"path", "/files/*"}, {"kind", "trickle"}, {"pieceBytes", 32768}, {"intervalMs", 25}});
    stop_at_first_download_progress([this] { ASSERT_TRUE(commands.cancel_sync(app, emit, "quill-test").ok()); });
    start("quill-test");
    EXPECT_EQ(events.wait_final("quill-test")["phase"], "cancelled");
    // Release 2.0 no longer lists a.txt, yet it is still here: dropping files belongs to a later
    // step than downloading, and the cancel came before it.
    EXPECT_EQ(tree(game_dir("quill-test")), (std::vector<std::string>{"a.txt=3", "bin/run=3"}));
    // A cancel discards the partial download, whereas a pause keeps it for resuming.
    EXPECT_FALSE(std::filesystem::exists(staging("quill-test")));
    // The manifest must still be that of 1.0, because later syncs work out from it which files
    // were installed.
    EXPECT_EQ(json::parse(read_all(game_dir("quill-test") / ".qvx" / "manifest.json")), first);
}

TEST_F(SyncTest, CancelledSyncLeavesTheRegistryOnlyAfterClearingUp) {
    Watchdog watchdog("CancelledSyncLeavesTheRegistryOnlyAfterClearingUp");
    publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "big.bin"},
             {"files", {{{"path", "big.bin"}, {"size", 2 * 1024 * 1024}, {"seed", 9}}}}});
    // Many leftovers make the clearing up slow enough to be seen.
    for (int i = 0; i < 5000; ++i) write_all(staging("quill-test") / ("old-" + std::to_string(i) + ".part"), "x");
    const auto last_leftover = staging("quill-test") / "old-4999.part";
    fault({{"path", "/files/*"}, {"kind", "trickle"}, {"pieceBytes", 32768}, {"intervalMs", 25}});
    stop_at_first_download_progress([this] { ASSERT_TRUE(commands.cancel_sync(app, emit, "quill-test").ok()); });
    start("quill-test");
    // Once the game may be started again, nothing of the old sync may still be on its way out,
    // or the deletion would take the new sync's files with it.
    int seen_early = 0;
    while (registered("quill-test")) std::this_thread::yield();
    // Looked at once, straight after the loop; any wait in between would give a late deletion time
    // to finish and hide the wrong order.
    if (std::filesystem::exists(last_leftover) || std::filesystem::exists(game_dir("quill-test"))) ++seen_early;
    EXPECT_EQ(seen_early, 0) << "the game left the registry before its folder was cleared";
    EXPECT_EQ(events.wait_final("quill-test")["phase"], "cancelled");
    EXPECT_FALSE(std::filesystem::exists(game_dir("quill-test")));
}

TEST_F(SyncTest, PauseAfterInstallingBeganStillEndsDone) {
    Watchdog watchdog("PauseAfterInstallingBeganStillEndsDone");
    publish(release("1.0", {file("bin/run", "run")}));
    // A copy of the current emit, so the wrapper can pass events on without calling itself.
    auto plain = emit;
    emit = [&, plain](std::string_view name, const nlohmann::ordered_json& payload) {
        plain(name, payload);
        // The answer is ignored because the pause may be accepted or refused; what counts is that
        // the sync still ends as done, not half installed.
        if (payload["phase"] == "installing") (void)commands.pause_sync(*app, "quill-test");
    };
    EXPECT_EQ(sync("quill-test")["phase"], "done");
}

TEST_F(SyncTest, TwoGamesSyncAtOnce) {
    Watchdog watchdog("TwoGamesSyncAtOnce");
    publish(release("1.0", {file("bin/run", "one")}, "game-one"));
    publish(release("3.0", {file("bin/run", "two"), file("x", "xx")}, "game-two"));
    // Both are started before either is waited for, so the two syncs can overlap.
    start("game-one");
    start("game-two");
    EXPECT_EQ(events.wait_final("game-one")["phase"], "done");
    EXPECT_EQ(events.wait_final("game-two")["phase"], "done");
    auto installed = load_installed_file(app->data_dir);
    // Both syncs record themselves in the same installed file, so a write that replaced the whole
    // list with one game would leave 1 here.
    EXPECT_EQ(installed.games.size(), 2u);
    EXPECT_EQ(tree(game_dir("game-two")), (std::vector<std::string>{"bin/run=3", "x=2"}));
}

}  // namespace
}  // namespace qm::sync::testing
