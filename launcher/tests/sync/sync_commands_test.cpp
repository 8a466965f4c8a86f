// The three sync commands and the registry of running syncs.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>

#include "core/session_token.h"
#include "sync/sync_task.h"
#include "sync_harness.h"
#include "support/watchdog.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

// Runs the start, pause and cancel commands against a local studio and checks their answers, the
// events they send and what they leave on disk. An accepted start answers at once and the sync
// goes on by itself, so the tests wait for its final event before they look at the registry or the
// game folder. Refusals come back as the command's own error. The release built here is one 4 MiB
// file, large enough that a slowed download is still running when the same game is started again.
json slow_release(const std::string& game_id) {
    return {{"gameId", game_id}, {"version", "1.0"}, {"executable", "big.bin"},
            {"files", {{{"path", "big.bin"}, {"size", 4 * 1024 * 1024}, {"seed", 5}}}}};
}

TEST_F(SyncTest, StartRefusesInvalidGameIds) {
    struct Row {
        std::string id;
        bool valid;
        const char* why;
    };
    // The limit counts bytes: 64 and 65 stand on either side of it, and the accented letter in the
    // sixth row is two bytes in UTF-8.
    const Row rows[] = {
        {std::string(64, 'a'), true, "64 bytes is the longest id"},
        {std::string(65, 'a'), false, "65 bytes is too long"},
        {"", false, "an id has at least one byte"},
        {"Game", false, "upper case is not allowed"},
        {"a_b", false, "underscore is not allowed"},
        {"caf\xc3\xa9", false, "non-ASCII letters are not allowed"},
        {"-", true, "a lone hyphen is an id"},
        {"123", true, "digits alone are an id"},
    };
    for (const auto& row : rows) {
        // No token is given, so an accepted id ends its sync early as signed out instead of
        // downloading anything.
        auto started = commands.start_sync(app, emit, {row.id, "T", std::nullopt, false});
        if (row.valid) {
            EXPECT_TRUE(started.ok()) << row.why;
            // Which final phase arrives does not matter here; waiting keeps one row's sync from
            // running on into the next.
            events.wait_final(row.id);
        } else {
            ASSERT_FALSE(started.ok()) << row.why;
            EXPECT_EQ(started.error().message, "Invalid game id") << row.why;
            // A refusal is told through the return value alone; the page gets no event for it.
            EXPECT_TRUE(events.of(row.id).empty()) << row.why;
        }
    }
}

TEST_F(SyncTest, AnEngineThatThrowsEndsItsSyncWithAnError) {
    Watchdog watchdog("AnEngineThatThrowsEndsItsSyncWithAnError");
    // The reporter reads the clock once when it is made; the engine's next reading throws, as
    // an allocation that fails would.
    auto readings = std::make_shared<std::atomic<int>>(0);
    SyncEnvironment env;
    // fetch_add gives the value before the addition: the first reading sees 0 and returns the
    // epoch, the second sees 1 and throws. The counter is shared so that the test can read it
    // however often the clock is copied.
    env.clock = [readings] {
        if (readings->fetch_add(1) > 0) throw std::bad_alloc();
        return std::chrono::steady_clock::time_point{};
    };
    auto throwing = sync::commands(env);
    // The start itself must succeed, as the failure comes later, inside the running sync, and can
    // reach the page only as an event.
    ASSERT_TRUE(throwing.start_sync(app, emit, {"moss-harbor", "T", "token-1", false}).ok());
    const auto last = events.wait_final("moss-harbor");
    EXPECT_EQ(last["phase"], "error");
    EXPECT_EQ(last["message"], "The download stopped on an unexpected error. Try again.");
    EXPECT_GT(readings->load(), 1) << "the engine itself threw";
    // Checked straight after the final event, so the sync has to leave the registry before it
    // sends that event.
    EXPECT_FALSE(registered("moss-harbor"));
    // This sync goes through the fixture's own commands, whose clock does not throw, but on the
    // same application state: an entry left in the registry would get it refused.
    EXPECT_EQ(sync("moss-harbor")["phase"], "done") << "the game can sync again";
}

TEST_F(SyncTest, SecondStartOfARunningGameIsRefusedAndTheFirstGoesOn) {
    Watchdog watchdog("SecondStartOfARunningGameIsRefusedAndTheFirstGoesOn");
    publish(slow_release("slow-game"));
    // With pieces of 65536 bytes, 4 MiB makes 64 pieces; at 20 ms each the download lasts about
    // 1.3 s, which leaves time for the second start.
    fault({{"path", "/files/*"}, {"kind", "trickle"}, {"pieceBytes", 65536}, {"intervalMs", 20}});
    start("slow-game");
    auto second = commands.start_sync(app, emit, {"slow-game", "T", "token-1", false});
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().message, "This game is already downloading");
    start("moss-harbor");  // another game runs beside it
    const auto other = events.wait_final("moss-harbor");
    EXPECT_EQ(other["phase"], "done") << other.dump();
    // Finals are counted per game, so this finds the right event even if the slow game ended
    // before the other one.
    const auto first = events.wait_final("slow-game");
    EXPECT_EQ(first["phase"], "done") << first.dump() << log_text();
    EXPECT_FALSE(registered("slow-game"));
}

TEST_F(SyncTest, BlankTokenEndsSignedOutWithoutAnyRequest) {
    Watchdog watchdog("BlankTokenEndsSignedOutWithoutAnyRequest");
    start("moss-harbor", false, " \t\xe3\x80\x80");  // U+3000 is white space too
    events.wait_final("moss-harbor");
    const auto seen = events.of("moss-harbor");
    ASSERT_EQ(seen.size(), 2u);
    // The log holds events with their keys sorted, so the whole text can be compared whatever
    // order the fields were sent in.
    EXPECT_EQ(seen[0].dump(),
              R"({"code":null,"doneBytes":0,"file":"","gameId":"moss-harbor","message":null,"outcome":null,"phase":"preparing","speedBps":0,"totalBytes":0})");
    EXPECT_EQ(seen[1]["phase"], "error");
    EXPECT_EQ(seen[1]["message"], "Your session has ended. Sign in again to download.");
    EXPECT_EQ(seen[1]["code"], "signed_out");
    // Every logged path starts with "/", so this covers requests of any kind.
    EXPECT_TRUE(requests("/").empty()) << log_text();
    EXPECT_FALSE(std::filesystem::exists(game_dir("moss-harbor")));
}

TEST_F(SyncTest, PauseWithoutRunningSyncDoesNothing) {
    EXPECT_TRUE(commands.pause_sync(*app, "moss-harbor").ok());
    EXPECT_TRUE(events.all().empty());
}

TEST_F(SyncTest, CancelWithoutRunningSyncRemovesOnlyWhatTheLauncherMade) {
    struct Row {
        const char* why;
        bool made_by_launcher;  // the note of a folder the launcher created
        bool installed;
        std::vector<std::string> left;  // the tree afterwards; "gone" when the folder is gone
        bool metadata_left;
    };
    // The third row has both the note and an installed entry: being installed wins, and the folder
    // stays.
    const Row rows[] = {
        {"a folder the launcher made goes whole", true, false, {"gone"}, false},
        {"a folder that held the user's files keeps them", false, false, {"mine.txt=4"}, false},
        {"an installed game loses only its staging folder", true, true, {"mine.txt=4"}, true},
    };
    for (const auto& row : rows) {
        const auto game = game_dir("cancel-me");
        std::filesystem::remove_all(game);
        write_all(game / "mine.txt", "mine");
        // This also creates .qvx, so every row starts with a metadata folder, with or without the
        // note in it.
        write_all(staging("cancel-me") / "abc.part", "partial");
        if (row.made_by_launcher) write_all(game / ".qvx" / "created-folder", "");
        app->installed_games.with([&](InstalledGames& games) {
            games.clear();
            if (row.installed) games["cancel-me"] = InstalledGame{"cancel-me", "T", "1", "x", game.string(), 1, 1};
        });
        events.clear();
        // No sync is running, so the command does the clearing itself; the checks below do not
        // wait, which means folder and event must be settled when it returns.
        EXPECT_TRUE(commands.cancel_sync(app, emit, "cancel-me").ok());
        // A missing folder and an empty one both give an empty tree, hence the separate marker and
        // the direct check.
        if (row.left == std::vector<std::string>{"gone"}) {
            EXPECT_FALSE(std::filesystem::exists(game)) << row.why;
        } else {
            EXPECT_EQ(tree(game), row.left) << row.why;
        }
        EXPECT_FALSE(std::filesystem::exists(staging("cancel-me"))) << row.why;
        // The tree leaves .qvx out, so whether it survived has to be asked separately.
        EXPECT_EQ(std::filesystem::exists(game / ".qvx"), row.metadata_left) << row.why;
        const auto seen = events.all();
        ASSERT_EQ(seen.size(), 1u) << row.why;
        EXPECT_EQ(seen[0].dump(),
                  R"({"code":null,"doneBytes":0,"file":"","gameId":"cancel-me","message":null,"outcome":null,"phase":"cancelled","speedBps":0,"totalBytes":0})")
            << row.why;
    }
}

// Clearing up after a cancel never goes through a link named .qvx: neither the staging
// folder nor the note of a launcher-made folder found behind it counts.
TEST_F(SyncTest, CancelNeverFollowsALinkedMetadataFolder) {
    struct Row {
        const char* why;
        bool installed;
    };
    for (const Row row : {Row{"an installed game: the staging folder behind the link stays", true},
                          Row{"a first install: a note behind the link does not make the folder ours", false}}) {
        SCOPED_TRACE(row.why);
        const auto game = game_dir("cancel-me");
        const auto outside = root / "outside";
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(outside);
        write_all(game / "mine.txt", "mine");
        write_all(outside / "staging" / "mine.part", "the user's");
        write_all(outside / "created-folder", "");
        // The link can be made only now, since writing mine.txt is what creates the game folder.
        std::filesystem::create_directory_symlink(outside, game / ".qvx");
        app->installed_games.with([&](InstalledGames& games) {
            games.clear();
            if (row.installed) games["cancel-me"] = InstalledGame{"cancel-me", "T", "1", "x", game.string(), 1, 1};
        });
        EXPECT_TRUE(commands.cancel_sync(app, emit, "cancel-me").ok());
        EXPECT_EQ(tree(game), (std::vector<std::string>{"mine.txt=4"}));
        EXPECT_TRUE(std::filesystem::is_symlink(game / ".qvx"));
        // Both files behind the link must be intact: the note is empty and "the user's" is 10
        // bytes.
        EXPECT_EQ(tree(outside), (std::vector<std::string>{"created-folder=0", "staging/mine.part=10"}));
    }
}

TEST_F(SyncTest, CancelWithInvalidIdDeletesNothingButSendsTheEvent) {
    // The note would let the whole folder go if the id were valid; the upper case letters and the
    // underscore make it invalid, so nothing may be touched.
    write_all(install_dir / "Bad_Id" / ".qvx" / "created-folder", "");
    EXPECT_TRUE(commands.cancel_sync(app, emit, "Bad_Id").ok());
    EXPECT_TRUE(std::filesystem::exists(install_dir / "Bad_Id" / ".qvx"));
    ASSERT_EQ(events.all().size(), 1u);
    EXPECT_EQ(events.all()[0]["gameId"], "Bad_Id");
}

TEST_F(SyncTest, TokenNormalisation) {
    struct Row {
        std::optional<std::string> given;
        std::optional<std::string> used;
        const char* why;
    };
    // Blank input of each kind becomes no token at all, while a token with one visible character
    // keeps even its outer spaces.
    const Row rows[] = {
        {std::nullopt, std::nullopt, "missing"},
        {"", std::nullopt, "empty"},
        {" \n\xc2\xa0", std::nullopt, "only white space, U+00A0 included"},
        {" tok ", " tok ", "kept unchanged, not trimmed"},
        {"\xe2\x80\x8b", "\xe2\x80\x8b", "U+200B is not white space"},
    };
    for (const auto& row : rows) EXPECT_EQ(usable_token(row.given), row.used) << row.why;
}

}  // namespace
}  // namespace qm::sync::testing
