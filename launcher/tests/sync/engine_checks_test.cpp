// The manifest request and its validation, and the safe forms of placing and removing files.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sync_harness.h"
#include "support/watchdog.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

json file(const std::string& path, const std::string& text) { return {{"path", path}, {"text", text}}; }

// The start file is fixed as "run", so the releases below that are meant to install also list a
// file of that name.
json release(const std::string& version, json files) {
    return {{"gameId", "quill-test"}, {"version", version}, {"executable", "run"}, {"files", std::move(files)}};
}

// Each row asks for one game's manifest and pins both the sentence the user reads and the
// machine-readable code beside it. Only the ended session and the game not owned carry a code; the
// other failures must leave it null.
TEST_F(SyncTest, ManifestAnswersBecomeSentences) {
    struct Row {
        const char* why;
        std::string game;
        json fault;
        std::string message;
        std::optional<std::string> code;
    };
    // A null fault means that the server's own answer for that game is under test. The last row
    // uses a status without a standard phrase, to show that the sentence still gets some text
    // after the number.
    const std::vector<Row> rows = {
        {"a game the server does not know", "no-such-game", nullptr,
         "The server has no downloadable release for this game (404 Not Found)", {}},
        {"the token refused", "moss-harbor", {{"kind", "status"}, {"status", 401}},
         "Your session has ended. Sign in again to download.", "signed_out"},
        {"a game the account does not own", "ember-vale", nullptr,
         "You don't own this game yet. Buy it to download it.", "not_owned"},
        {"a body that is no manifest", "moss-harbor", {{"kind", "status"}, {"status", 200}, {"body", "{\"gameId\":1}"}},
         "The server sent a file list this launcher cannot read", {}},
        {"a status with no registered phrase", "moss-harbor", {{"kind", "status"}, {"status", 599}},
         "The server has no downloadable release for this game (599 <unknown status code>)", {}},
    };
    for (const auto& row : rows) {
        Watchdog watchdog(row.why);
        ASSERT_TRUE(studio->reset().ok());
        if (!row.fault.is_null()) {
            // The row is const, so the fault is copied before it is given the manifest path of the
            // row's game.
            json f = row.fault;
            f["path"] = "/api/games/" + row.game + "/manifest";
            fault(f);
        }
        events.clear();
        const auto last = sync(row.game);
        EXPECT_EQ(last["phase"], "error") << row.why;
        EXPECT_EQ(last["message"], row.message) << row.why << "\n" << log_text();
        EXPECT_EQ(last["code"].is_null() ? std::optional<std::string>{} : last["code"].get<std::string>(), row.code)
            << row.why;
        // A missing game folder shows that the refusal came before the sync had created anything
        // on disk.
        EXPECT_FALSE(std::filesystem::exists(game_dir(row.game))) << row.why << ": nothing is written before the folders";
    }
}

TEST_F(SyncTest, UnreachableServerIsNamed) {
    Watchdog watchdog("UnreachableServerIsNamed");
    // Port 1 on the loopback address normally has no listener, so the connection fails without
    // leaving the machine. The port must also appear in the message, as the address is shown as it
    // was set.
    app->settings.with([](Settings& s) { s.server_url = "https://127.0.0.1:1"; });
    EXPECT_EQ(sync("moss-harbor")["message"], "Cannot reach the Quillmarsh server at https://127.0.0.1:1");
}

// Each release breaks one rule, and each must be refused as a whole: the right sentence is shown
// and not a single file is requested.
TEST_F(SyncTest, UnsafeOrIncorrectReleasesAreRefused) {
    struct Row {
        const char* why;
        json files;
        std::string executable;
        std::string message;
    };
    // Sixty-four hex digits, the right length for a SHA-256 checksum. Two entries share it while
    // their texts are one and two bytes long, so the refusal comes from the contradiction in size.
    const std::string sha(64, 'A');
    // A million bytes of short names (the stand-in takes a release of up to a mebibyte):
    // looking up each of its folders anew took minutes.
    std::string deep;
    while (deep.size() < 1000000) deep += "a/";
    // The loop stops at exactly 1,000,000 bytes, ending in a slash; this last letter makes the
    // path end in a name, 1,000,001 bytes in all.
    deep += "a";
    // The expected sentences also fix how a path is shown: control characters are escaped, and a
    // long path is cut after 200 characters and closed with an ellipsis, whose UTF-8 bytes are E2
    // 80 A6. The path with a NUL is built with an explicit length of 11, since a plain literal
    // would end at the NUL. ".QVX" in capitals must be refused like ".qvx", and a name of 256
    // bytes is one more than the usual limit of 255.
    const std::vector<Row> rows = {
        {"a path that climbs out", {file("a/../b", "x")}, "run", "The release contains an unsafe path: \"a/../b\""},
        {"a path with a control character", {file("a\x01z", "x")}, "run",
         "The release contains an unsafe path: \"a\\x01z\""},
        {"control characters, a NUL, a quote and a C1 control, each shown escaped",
         {file(std::string("t\tn\n\0q\"c\xC2\x85.", 11), "x")}, "run",
         "The release contains an unsafe path: \"t\\tn\\n\\x00q\\\"c\\u0085.\""},
        {"a path into the metadata folder", {file(".QVX/verified.json", "x")}, "run",
         "The release contains an unsafe path: \".QVX/verified.json\""},
        {"a path of a million bytes, shown cut", {file(deep, "x")}, "run",
         "The release contains an unsafe path: \"" + deep.substr(0, 200) + "\xE2\x80\xA6\""},
        {"a name longer than the file system takes", {file(std::string(256, 'n'), "x")}, "run",
         "The release contains an unsafe path: \"" + std::string(200, 'n') + "\xE2\x80\xA6\""},
        {"a checksum of 63 digits", {{{"path", "a"}, {"text", "x"}, {"sha256Override", std::string(63, 'a')}}}, "run",
         "The release lists \"a\" incorrectly"},
        {"paths that differ in letter case", {file("Data/A.pak", "x"), file("data/a.pak", "y")}, "run",
         "The release lists \"data/a.pak\" incorrectly"},
        {"a start file that climbs out", {file("a", "x")}, "..", "The release has an unsafe start file path"},
        {"a file that is also a folder", {file("a", "x"), file("a/b", "y")}, "run",
         "The server sent a file list this launcher cannot read"},
        {"one checksum with two sizes",
         {{{"path", "a"}, {"text", "x"}, {"sha256Override", sha}},
          {{"path", "b"}, {"text", "yy"}, {"sha256Override", sha}}},
         "run", "The server sent a file list this launcher cannot read"},
    };
    for (const auto& row : rows) {
        Watchdog watchdog(row.why);
        json r = release("1.0", row.files);
        // Replaces the "run" that release() filled in, so one row can test the start file path
        // itself.
        r["executable"] = row.executable;
        publish(r);
        events.clear();
        const auto last = sync("quill-test");
        EXPECT_EQ(last["message"], row.message) << row.why;
        // The list has to be judged completely before the first download, or a bad entry late in
        // it would be found too late.
        EXPECT_TRUE(requests("/files/").empty()) << row.why;
    }
}

TEST_F(SyncTest, ListedFileNamedLikeAPartFileIsKept) {
    Watchdog watchdog("ListedFileNamedLikeAPartFileIsKept");
    publish(release("1.0", {file("run", "r"), file("x.dat", "data"), file("x.dat.part", "also listed")}));
    // Stands for a leftover: no release lists run.part, so it must go, while x.dat.part has the
    // same ending but is listed and must stay.
    write_all(game_dir("quill-test") / "run.part", "left by an older launcher");
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    // Entries read path=size and are compared in order. "x.dat.part=11" comes before "x.dat=4"
    // because '.' (0x2E) sorts below '=' (0x3D).
    EXPECT_EQ(tree(game_dir("quill-test")), (std::vector<std::string>{"run=1", "x.dat.part=11", "x.dat=4"}));
}

TEST_F(SyncTest, FileBecomesFolderAndFolderBecomesFile) {
    Watchdog watchdog("FileBecomesFolderAndFolderBecomesFile");
    // Version 1.0 sets up both directions: "a" is a file that becomes a folder, while "b" and
    // "p/q" are folders that become files. "b" holds a nested folder as well, so more than one
    // level has to be emptied before its name is free.
    publish(release("1.0", {file("run", "r"), file("a", "file a"), file("b/c", "in b"), file("b/d/e", "deep"),
                            file("p/q/r", "deep in p")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    // p holds nothing but q: emptying q must not take p, where q now goes as a file.
    publish(release("2.0", {file("run", "r"), file("a/inner", "now a folder"), file("b", "now a file"),
                            file("p/q", "q is a file")}));
    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump();
    // The exact list shows that nothing of 1.0 is left under the changed names; the sizes are
    // those of the new texts, such as 12 for "now a folder".
    EXPECT_EQ(tree(game_dir("quill-test")),
              (std::vector<std::string>{"a/inner=12", "b=10", "p/q=11", "run=1"}));
}

TEST_F(SyncTest, FolderHoldingUserFilesIsNotReplacedByAFile) {
    Watchdog watchdog("FolderHoldingUserFilesIsNotReplacedByAFile");
    publish(release("1.0", {file("run", "r"), file("b/c", "in b")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    // No release lists this file, so removing the files of 1.0 cannot empty "b", and the new file
    // "b" has no place to go.
    write_all(game_dir("quill-test") / "b" / "save.dat", "my save");
    publish(release("2.0", {file("run", "r"), file("b", "now a file")}));
    const auto last = sync("quill-test");
    // The update has to fail here: success would mean that the user's save had been deleted or
    // moved out of the way.
    EXPECT_EQ(last["phase"], "error");
    EXPECT_EQ(read_all(game_dir("quill-test") / "b" / "save.dat"), "my save");
}

TEST_F(SyncTest, LinksInsideTheGameFolderAreNeverFollowed) {
    Watchdog watchdog("LinksInsideTheGameFolderAreNeverFollowed");
    const auto outside = root / "outside";
    // Named like the file that 2.0 drops from "dir", so a removal that went through the link would
    // delete this one.
    write_all(outside / "old.txt", "not the game's");
    write_all(outside / "victim", "precious");
    publish(release("1.0", {file("run", "r"), file("dir/old.txt", "old"), file("one", "same"), file("two", "same")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    const auto game = game_dir("quill-test");
    // The folder of a dropped file, and a copy target, are links to the user's files.
    std::filesystem::remove_all(game / "dir");
    std::filesystem::create_directory_symlink(outside, game / "dir");
    std::filesystem::remove(game / "one");
    // "one" and "two" have the same content, so "one" can be restored by copying. A copy that
    // opened the existing name for writing would go through the link and overwrite "victim".
    std::filesystem::create_symlink(outside / "victim", game / "one");
    publish(release("2.0", {file("run", "r"), file("one", "same"), file("two", "same")}));
    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump();
    EXPECT_EQ(read_all(outside / "old.txt"), "not the game's");
    EXPECT_EQ(read_all(outside / "victim"), "precious");
    // The link itself must have been replaced by a regular file; the right content alone could
    // also be read through a link.
    EXPECT_FALSE(std::filesystem::is_symlink(game / "one"));
    EXPECT_EQ(read_all(game / "one"), "same");
}

// A link named .qvx, or .qvx/staging, would take the downloads, the metadata files and the
// removal of the staging folder to the user's folder elsewhere: the sync refuses it before
// anything is written there.
TEST_F(SyncTest, LinkedMetadataOrStagingFolderIsRefused) {
    struct Row {
        const char* why;
        std::filesystem::path link;  // below the game folder, leading to the user's folder
    };
    const Row rows[] = {
        {"the metadata folder a link", ".qvx"},
        {"the staging folder a link", std::filesystem::path(".qvx") / "staging"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        Watchdog watchdog(row.why);
        const auto game = game_dir("quill-test");
        const auto outside = root / "outside";
        // remove_all deletes a symbolic link and not what it leads to, so the link left by the row
        // before does not clear "outside"; that folder is removed on its own.
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(outside);
        // With .qvx as the link, .qvx/staging leads to this existing folder, and clearing the
        // staging folder would delete the user's file.
        write_all(outside / "staging" / "mine.txt", "the user's");
        write_all(outside / "mine.txt", "the user's too");
        // For the first row this makes only the game folder; for the second it makes a real .qvx,
        // so that staging is the only link on the way.
        std::filesystem::create_directories((game / row.link).parent_path());
        std::filesystem::create_directory_symlink(outside, game / row.link);
        const auto before = tree(outside);

        publish(release("1.0", {file("run", "r"), file("a", "same"), file("b", "same")}));
        events.clear();
        const auto last = sync("quill-test");
        EXPECT_EQ(last["phase"], "error");
        // The sentence names the game folder, not the link inside it, and ends with the system's
        // text for ENOTDIR.
        EXPECT_EQ(last["message"], "Cannot create \"" + game.string() + "\": Not a directory");
        EXPECT_TRUE(requests("/files/").empty()) << log_text();
        EXPECT_EQ(tree(outside), before);
        EXPECT_EQ(read_all(outside / "staging" / "mine.txt"), "the user's");
        EXPECT_TRUE(std::filesystem::is_symlink(game / row.link)) << "the user's link stays";
        ASSERT_TRUE(studio->reset().ok());
    }
}

// installed.json is written last: a data folder that cannot be made must stop the sync
// before the game is downloaded and placed, naming that folder.
TEST_F(SyncTest, ADataFolderThatIsALinkToNothingStopsTheSyncFirst) {
    Watchdog watchdog("ADataFolderThatIsALinkToNothingStopsTheSyncFirst");
    std::filesystem::remove_all(app->data_dir);
    // A link whose target is missing is awkward to detect: a check that follows it reports that
    // nothing is there, yet creating a folder under that name fails with EEXIST, the "File exists"
    // expected below.
    std::filesystem::create_directory_symlink(root / "gone", app->data_dir);
    publish(release("1.0", {file("run", "r"), file("a", "aaaa")}));
    const auto last = sync("quill-test");
    EXPECT_EQ(last["phase"], "error");
    EXPECT_EQ(last["message"],
              "Cannot create the launcher's data folder \"" + app->data_dir.string() + "\": File exists");
    EXPECT_TRUE(requests("/files/").empty()) << log_text();
    // Together with the empty request list, this shows that the data folder is checked before both
    // the download and the placing.
    EXPECT_FALSE(std::filesystem::exists(game_dir("quill-test") / "a"));
}

TEST_F(SyncTest, FileChangedOnDiskIsCheckedAgainAndCacheDropsIt) {
    Watchdog watchdog("FileChangedOnDiskIsCheckedAgainAndCacheDropsIt");
    publish(release("1.0", {file("run", "r"), file("a", "aaaa")}));
    ASSERT_EQ(sync("quill-test")["phase"], "done");
    std::filesystem::remove(game_dir("quill-test") / "a");
    // The name "a" still exists, so a check for mere existence would pass; the sync has to notice
    // that it is no longer a file and clear the folder away.
    std::filesystem::create_directory(game_dir("quill-test") / "a");  // a folder where a file belongs
    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump();
    // The release has not changed, so putting the file back counts as a repair.
    EXPECT_EQ(done["outcome"]["kind"], "repaired");
    EXPECT_EQ(read_all(game_dir("quill-test") / "a"), "aaaa");
}

}  // namespace
}  // namespace qm::sync::testing
