/*
 * Checks uninstalling a game, finding its folder and handing a web address to the browser, on real
 * files in a temporary folder. The uninstall tests lay out a folder, call install() to list the
 * game in memory and on disk, run uninstall_game() and then look at the folder and the lists. What
 * goes depends mainly on what .qvx holds: with the created-folder note the whole folder, without
 * it only the files named by manifest.json or verified.json. The browser tests put a script named
 * xdg-open first on PATH and read the arguments it recorded.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/commands/local_commands.h"
#include "core/game_folder.h"
#include "core/state_files.h"
#include "state_fixture.h"
#include "support/scoped_env.h"
#include "support/undeletable_file.h"
#include "support/watchdog.h"
#include "sync/manifest.h"
#include "sync/verified_cache.h"

namespace qm {
namespace {

using testing::write_file;

class UninstallTest : public testing::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        game_dir = dir / "games" / "moss";
    }
    // Lists the game in memory and saves the list, but creates no folder, so a test can record a
    // path that is absent, relative or malformed. The fatal assertion leaves only this helper, not
    // the test that called it.
    void install(const std::filesystem::path& folder) {
        state->installed_games.with([&](InstalledGames& g) { g["moss"] = {"moss", "Moss", "1", "run", folder.string(), 1, 2}; });
        ASSERT_TRUE(save_installed(*state).ok());
    }
    // What a first install that made the folder itself leaves beside its files.
    static void made_by_launcher(const std::filesystem::path& folder) {
        // The marker is empty: that it is there is what counts, not what it holds.
        write_file(folder / ".qvx" / "created-folder", "");
    }
    // manifest.json of a release of these files.
    static void release_of(const std::filesystem::path& folder, const std::vector<std::string>& paths) {
        sync::Manifest manifest{"moss", "1", paths.front(), 0, {}};
        for (const auto& path : paths) {
            write_file(folder / path, "release");
            // 7 is the length of "release", while the 64 letters are filler that does not come
            // from the content. Uninstalling still removes such files, so it goes by their paths
            // and not by what is in them.
            manifest.files.push_back({path, 7, std::string(64, 'a')});
        }
        write_file(folder / ".qvx" / "manifest.json", sync::to_text(manifest));
    }
    bool listed() { return state->installed_games.copy().contains("moss"); }
    bool listed_on_disk() { return load_installed_file(dir / "data").games.contains("moss"); }

    std::filesystem::path game_dir;
};

TEST_F(UninstallTest, RemovesTheFolderAndTheRecord) {
    made_by_launcher(game_dir);
    // This manifest names no file, yet bin/run has to go: with the note in place the whole folder
    // is removed, whatever the list says.
    write_file(game_dir / ".qvx" / "manifest.json", "{}");
    write_file(game_dir / "bin" / "run", "x");
    install(game_dir);
    ASSERT_TRUE(uninstall_game(*state, "moss").ok());
    EXPECT_FALSE(std::filesystem::exists(game_dir));
    EXPECT_FALSE(listed());
    EXPECT_FALSE(listed_on_disk());
}

TEST_F(UninstallTest, RefusesWhatItMustNotTouch) {
    write_file(game_dir / "save.dat", "the user's own file");
    install(game_dir);
    // An entry in the map is enough to count as a running sync. It is taken out again below, so
    // that the later checks can be reached.
    state->active_syncs.with([](auto& syncs) { syncs["moss"] = std::make_shared<SyncControl>(); });
    auto running = uninstall_game(*state, "moss");
    ASSERT_FALSE(running.ok());
    EXPECT_EQ(running.error().message, "Pause or cancel the download before uninstalling");
    state->active_syncs.with([](auto& syncs) { syncs.clear(); });

    auto unknown = uninstall_game(*state, "nope");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().message, "This game is not installed");

    auto unmarked = uninstall_game(*state, "moss");
    ASSERT_FALSE(unmarked.ok());
    EXPECT_EQ(unmarked.error().message, "\"" + game_dir.string() + "\" was not created by Quillmarsh Launcher, so it was left untouched");
    EXPECT_TRUE(std::filesystem::exists(game_dir / "save.dat"));
    EXPECT_TRUE(listed());
    EXPECT_TRUE(listed_on_disk());
}

TEST_F(UninstallTest, MarkerMayBeALinkToAFolder) {
    write_file(dir / "elsewhere-marker" / "created-folder", "");
    std::filesystem::create_directories(game_dir);
    std::filesystem::create_directory_symlink(dir / "elsewhere-marker", game_dir / ".qvx");
    install(game_dir);
    ASSERT_TRUE(uninstall_game(*state, "moss").ok());
    // symlink_status() looks at the link itself, where exists() on the path alone would follow it
    // and miss a link whose target is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(game_dir / ".qvx")));
    EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere-marker" / "created-folder")) << "the link is removed, not its target";
    // A note reached through a link is not the launcher's, so the folder counts as the user's.
    EXPECT_TRUE(std::filesystem::is_directory(game_dir));
    EXPECT_FALSE(listed());
}

TEST_F(UninstallTest, NeverFollowsALinkInsideTheFolder) {
    write_file(dir / "precious" / "keep.txt", "keep");
    write_file(dir / "precious-file", "keep");
    made_by_launcher(game_dir);
    std::filesystem::create_directory_symlink(dir / "precious", game_dir / "linked-folder");
    std::filesystem::create_symlink(dir / "precious-file", game_dir / "linked-file");
    install(game_dir);
    ASSERT_TRUE(uninstall_game(*state, "moss").ok());
    EXPECT_FALSE(std::filesystem::exists(game_dir));
    EXPECT_EQ(testing::read_file(dir / "precious" / "keep.txt"), "keep");
    EXPECT_EQ(testing::read_file(dir / "precious-file"), "keep");
}

TEST_F(UninstallTest, AFolderAlreadyGoneCountsAsRemoved) {
    install(game_dir);
    ASSERT_TRUE(uninstall_game(*state, "moss").ok());
    EXPECT_FALSE(listed_on_disk());
}

TEST_F(UninstallTest, AFolderThatCannotBeLookedAtIsNotRemoved) {
    // A file in place of a parent folder: the look fails with something other than "not
    // found", so the game must stay listed.
    write_file(dir / "games", "not a folder");
    install(dir / "games" / "moss");
    auto failed = uninstall_game(*state, "moss");
    ASSERT_FALSE(failed.ok());
    // The system's text is that of ENOTDIR, because games is a file. Only a clear "not found" may
    // drop the record; another failure does not tell whether the files are still there.
    EXPECT_EQ(failed.error().message, "Could not remove \"" + (dir / "games" / "moss").string() + "\": Not a directory");
    EXPECT_TRUE(listed());
    EXPECT_TRUE(listed_on_disk());
}

TEST_F(UninstallTest, APathWithNulNeverReachesTheFileSystem) {
    write_file(game_dir / ".qvx" / "manifest.json", "{}");
    // The length 7 counts the NUL and the six characters after it; without it the string would end
    // at the NUL and add nothing. System calls stop at a NUL too, so they would see plain game_dir
    // and work on a folder other than the one recorded.
    install(game_dir.string() + std::string("\0/../..", 7));
    auto failed = uninstall_game(*state, "moss");
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().message.find("the path contains a NUL character"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(game_dir / ".qvx"));
    EXPECT_TRUE(listed());
}

// The process's soft limit of open files, lowered while it lasts.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t files) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one back without special rights.
        rlimit lowered = saved_;
        lowered.rlim_cur = files;
        set_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    bool set() const { return set_; }

private:
    rlimit saved_{};
    bool set_ = false;
};

TEST_F(UninstallTest, AFileAsDeepAsPathsGoIsRemovedWithFewDescriptors) {
    // 1,100 folders: a path of about 2,200 bytes, within what the sync accepts, and far more
    // levels than the usual limit of 1,024 open files.
    made_by_launcher(game_dir);
    // Made a level at a time: the library's own path walk gives up long before this depth.
    int at = ::open(game_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Each folder's descriptor is closed once the next one is open, so the loop holds at most two
    // at a time. A failed open leaves a negative value, which ends the loop and is caught by the
    // assertion after it.
    for (int level = 0; level < 1100 && at >= 0; ++level) {
        ASSERT_EQ(::mkdirat(at, "d", 0755), 0);
        const int next = ::openat(at, "d", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    ASSERT_GE(at, 0);
    const int file = ::openat(at, "a.pak", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ::close(at);
    ASSERT_GE(file, 0);
    ::close(file);
    install(game_dir);
    {
        // 256 is far below the 1,100 levels, so a removal that kept one descriptor open for each
        // level would run out. The end of the block puts the limit back before the checks that
        // follow.
        OpenFileLimit limit(256);
        ASSERT_TRUE(limit.set());
        auto removed = uninstall_game(*state, "moss");
        ASSERT_TRUE(removed.ok()) << removed.error().message;
    }
    EXPECT_FALSE(std::filesystem::exists(game_dir));
    EXPECT_FALSE(listed_on_disk());
}

TEST_F(UninstallTest, ARemovalCutShortCanBeTriedAgain) {
    made_by_launcher(game_dir);
    // The file that cannot go lies in a folder that the listing shows after .qvx, so a delete
    // that takes the entries in listing order meets the marker first.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) write_file(game_dir / name / "data" / "x.pak", "x");
    std::string after_marker;
    bool marker_seen = false;
    DIR* listing = ::opendir(game_dir.c_str());
    ASSERT_NE(listing, nullptr);
    // The order of a listing is up to the file system, so it is read here instead of assumed. If
    // it gives c, .qvx, f, a, then after_marker becomes f, the first folder after the marker.
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == ".qvx") marker_seen = true;
        else if (marker_seen && after_marker.empty() && name != "." && name != "..") after_marker = name;
    }
    ::closedir(listing);
    if (after_marker.empty()) after_marker = "a";  // a listing with the marker last: any will do
    install(game_dir);
    {
        // The lock lasts to the end of the block, so the second attempt below finds the file
        // deletable.
        testing::UndeletableFile locked(game_dir / after_marker / "data" / "x.pak");
        if (!locked.holds()) GTEST_SKIP() << "no way to make a file undeletable here";
        auto failed = uninstall_game(*state, "moss");
        ASSERT_FALSE(failed.ok());
        EXPECT_TRUE(failed.error().message.starts_with("Could not remove \"" + game_dir.string() + "\": "))
            << failed.error().message;
        // Had the marker been deleted already, the second attempt would take the folder for the
        // user's and no longer remove it whole.
        EXPECT_TRUE(std::filesystem::is_directory(game_dir / ".qvx")) << "the marker goes last";
        EXPECT_TRUE(listed_on_disk());
    }
    auto again = uninstall_game(*state, "moss");
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_FALSE(std::filesystem::exists(game_dir));
    EXPECT_FALSE(listed_on_disk());
}

TEST_F(UninstallTest, AFolderTheUserHadLosesOnlyWhatTheLauncherPlaced) {
    // A first install into a folder that already held the user's files leaves no note.
    write_file(game_dir / "save.dat", "the user's");
    write_file(game_dir / "data" / "user.cfg", "the user's");
    // The data folder holds files of both sides: data/a.pak goes but data/user.cfg keeps the
    // folder, while bin and data/maps are empty afterwards and go too.
    release_of(game_dir, {"bin/run", "data/maps/one.map", "data/a.pak"});
    install(game_dir);
    ASSERT_TRUE(uninstall_game(*state, "moss").ok());
    EXPECT_EQ(testing::read_file(game_dir / "save.dat"), "the user's");
    EXPECT_EQ(testing::read_file(game_dir / "data" / "user.cfg"), "the user's");
    for (const char* gone : {".qvx", "bin", "data/maps", "data/a.pak"}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(game_dir / gone)));
    }
    EXPECT_FALSE(listed_on_disk());
}

TEST_F(UninstallTest, AFolderTheUserHadWithoutAReadableManifestKeepsItsGameUntilSomethingNamesTheFiles) {
    sync::VerifiedCache verified;
    for (const char* path : {"bin/run", "data/a.pak"}) verified[path] = {7, 1, std::string(64, 'a')};
    const std::string refusal = "Could not remove \"" + game_dir.string() +
                                "\": the list of the game's files is missing or damaged. Use Repair to restore it, "
                                "then uninstall again.";
    // In a row, removed gives the expected end: true means success, an unlisted game and no .qvx,
    // and false means the refusal text with files and record left in place.
    struct Row {
        const char* why;
        std::optional<std::string> manifest;  // .qvx/manifest.json; none: missing
        std::optional<std::string> verified;  // .qvx/verified.json; none: missing
        bool files;                           // the release's and the user's files are there
        bool removed;
    };
    // Either list is enough to tell the release from the user's files, and a damaged manifest.json
    // does not keep verified.json from being used. When neither can be read, the game stays,
    // unless the folder holds nothing beside .qvx.
    const Row rows[] = {
        {"manifest.json missing: verified.json names the release", std::nullopt, sync::to_text(verified), true, true},
        {"manifest.json damaged: verified.json names the release", "{garbage", sync::to_text(verified), true, true},
        {"nothing names the release's files", std::nullopt, std::nullopt, true, false},
        {"both lists damaged", "{garbage", "{garbage", true, false},
        {"nothing but the metadata folder is left to tell apart", "{garbage", std::nullopt, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The rows share game_dir, and even a successful one leaves the user's files in it, so the
        // folder is built anew and the game listed again each time.
        std::filesystem::remove_all(game_dir);
        std::filesystem::create_directories(game_dir / ".qvx");
        if (row.files) {
            for (const char* path : {"bin/run", "data/a.pak"}) write_file(game_dir / path, "release");
            write_file(game_dir / "save.dat", "the user's");
            write_file(game_dir / "data" / "user.cfg", "the user's");
        }
        if (row.manifest) write_file(game_dir / ".qvx" / "manifest.json", *row.manifest);
        if (row.verified) write_file(game_dir / ".qvx" / "verified.json", *row.verified);
        install(game_dir);

        const auto result = uninstall_game(*state, "moss");
        EXPECT_EQ(result.ok(), row.removed) << (result.ok() ? "" : result.error().message);
        if (!row.removed && !result.ok()) {
            EXPECT_EQ(result.error().message, refusal);
        }
        EXPECT_EQ(listed(), !row.removed);
        EXPECT_EQ(listed_on_disk(), !row.removed);
        EXPECT_EQ(std::filesystem::exists(game_dir / ".qvx"), !row.removed);
        EXPECT_TRUE(std::filesystem::is_directory(game_dir)) << "the folder was the user's";
        if (!row.files) continue;
        for (const char* path : {"bin/run", "bin", "data/a.pak"})
            EXPECT_EQ(std::filesystem::exists(game_dir / path), !row.removed) << path;
        EXPECT_EQ(testing::read_file(game_dir / "save.dat"), "the user's");
        EXPECT_EQ(testing::read_file(game_dir / "data" / "user.cfg"), "the user's");
    }
}

TEST_F(UninstallTest, AGameFolderThatIsALinkIsClearedWhereTheFilesAre) {
    // The sync writes through such a link, so the game lies in what it leads to, which the
    // user had before the launcher came: only the release goes there, then the link.
    const auto disk = dir / "disk" / "moss";
    write_file(disk / "save.dat", "the user's");
    release_of(disk, {"bin/run", "data/a.pak"});
    made_by_launcher(disk);  // even a note there does not make the user's folder the launcher's
    std::filesystem::create_directories(game_dir.parent_path());
    std::filesystem::create_directory_symlink(disk, game_dir);
    install(game_dir);
    ASSERT_TRUE(uninstall_game(*state, "moss").ok());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(game_dir)));
    EXPECT_EQ(testing::read_file(disk / "save.dat"), "the user's");
    // Here data holds nothing but the release's file, so it is empty afterwards and goes, unlike a
    // data folder that also has a file of the user's.
    for (const char* gone : {".qvx", "bin", "data"}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(disk / gone)));
    }
    EXPECT_FALSE(listed_on_disk());
}

TEST_F(UninstallTest, ARelativeInstallPathIsRefused) {
    // Taken as it stands, the path would name a folder below the launcher's working folder.
    const auto working = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Both folders carry the note, so from this working folder either relative path would lead to
    // something that looks like the launcher's own; it is the check for a full path that has to
    // stop the removal.
    made_by_launcher(dir);
    made_by_launcher(dir / "games" / "moss");
    for (const std::string path : {".", "games/moss"}) {
        SCOPED_TRACE(path);
        install(path);
        auto refused = uninstall_game(*state, "moss");
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, "Could not remove \"" + path + "\": the path is not a full folder path");
        EXPECT_TRUE(std::filesystem::exists(dir / "games" / "moss" / ".qvx" / "created-folder"));
        EXPECT_TRUE(listed_on_disk());
    }
    std::filesystem::current_path(working);
}

TEST_F(UninstallTest, GameFolderPrefersTheRecord) {
    state->settings.with([&](Settings& s) { s.install_dir = "/install/root"; });
    // Without a record the id is appended to the install folder; with one the recorded path is
    // used as it is, with no id added.
    EXPECT_EQ(game_folder(*state, "moss"), std::filesystem::path("/install/root/moss"));
    install("/somewhere/else");
    EXPECT_EQ(game_folder(*state, "moss"), std::filesystem::path("/somewhere/else"));
}

class OpenUrlTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // A stand-in browser opener that records its arguments, one per line.
        write_file(dir / "bin" / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                                 (dir / "args").string() + ".tmp\"\nmv \"" + (dir / "args").string() +
                                                 ".tmp\" \"" + (dir / "args").string() + "\"\n");
        std::filesystem::permissions(dir / "bin" / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        env.set("PATH", (dir / "bin").string() + ":" + (path ? path : ""));
    }
    // What the opener received, once it has run; the watchdog ends a test whose opener never does.
    std::string received() {
        while (!std::filesystem::exists(dir / "args")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The script writes to args.tmp and renames it at the end, so as soon as args exists it is
        // complete.
        return testing::read_file(dir / "args");
    }
    testing::ScopedEnv env;
    testing::Watchdog watchdog{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(OpenUrlTest, HandsTheNormalisedAddressToTheBrowser) {
    struct Case {
        const char* url;
        const char* received;  // the one argument, or the failure text
        bool ok;
        const char* why;
    };
    // The accepted rows show what normalising does: scheme and host become lower case and an empty
    // path becomes a slash, while the case of /Path is kept.
    const Case cases[] = {
        {"https://example.test/a?b=c#d", "https://example.test/a?b=c#d", true, "https as it is"},
        {"http://example.test", "http://example.test/", true, "http, written normalised"},
        {"HTTPS://EXAMPLE.test/Path", "https://example.test/Path", true, "upper-case scheme accepted, sent in lower case"},
        {"mailto:someone@example.test", "Only web addresses can be opened", false, "mailto"},
        {"ftp://example.test/", "Only web addresses can be opened", false, "ftp"},
        {"file:///etc/passwd", "Only web addresses can be opened", false, "file"},
        {"plain words", "That address is not valid", false, "plain words"},
        {"/relative/path", "That address is not valid", false, "a relative address"},
    };
    for (const auto& c : cases) {
        // With the previous row's file still there, received() would return at once with the wrong
        // address.
        std::filesystem::remove(dir / "args");
        auto result = open_url(c.url);
        ASSERT_EQ(result.ok(), c.ok) << c.why << (result.ok() ? "" : ": " + result.error().message);
        if (c.ok) {
            // The script prints one line for each argument, so a single line shows that the
            // address arrived as one argument, with its ? and # untouched.
            EXPECT_EQ(received(), std::string(c.received) + "\n") << c.why;
        } else {
            EXPECT_EQ(result.error().message, c.received) << c.why;
            EXPECT_FALSE(std::filesystem::exists(dir / "args")) << c.why << ": nothing started";
        }
    }
}

TEST_F(OpenUrlTest, ReportsABrowserThatCannotStart) {
    std::filesystem::permissions(dir / "bin" / "xdg-open", std::filesystem::perms::owner_read);
    env.set("PATH", (dir / "bin").string());
    auto result = open_url("https://example.test/");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "Could not open your browser: No such file or directory");
}

}  // namespace
}  // namespace qm
