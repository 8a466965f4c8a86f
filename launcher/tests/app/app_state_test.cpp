/*
 * Checks how the application state is loaded from settings.json and installed.json in a data
 * folder, and how the registry of installed games is saved back. Most tests write damaged or
 * unusual files, load them, and compare the state in memory or the files left on the disk. The
 * last two save from several threads and from several processes at once, which is why the POSIX
 * process headers are needed.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/build_settings.h"
#include "app/setup_app.h"
#include "core/state_files.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using testing::read_file;
using testing::write_file;

class AppStateTest : public testing::TempFolderTest {
protected:
    std::filesystem::path home() const { return dir / "home"; }
    // A failed load is recorded here and gives nullptr, so each test asserts the pointer before
    // using it. EXPECT is used since a fatal ASSERT cannot stand in a function that returns a
    // value.
    std::shared_ptr<AppState> load() {
        auto state = load_app_state(dir / "data", [&]() -> Result<std::filesystem::path> { return home(); });
        EXPECT_TRUE(state.ok()) << state.error().message;
        return state.ok() ? state.value() : nullptr;
    }
};

// A whole record has seven fields, told apart by position; the damaged records in these tests lack
// the last one.
constexpr const char* kGame = R"(["g","T","1","run","/p",1,2])";

TEST_F(AppStateTest, StartsFromWhatTheFilesHold) {
    const std::string server(kBuiltInServerUrl);
    const std::string default_dir = (home() / "Quillmarsh Games").string();
    struct Case {
        const char* settings;  // nullptr: no file
        const char* installed;
        Settings expected;
        size_t games;
        const char* why;
    };
    // The rows with damaged settings also hold a sound value that differs from the default. The
    // row with autoUpdate "no" sets the folder "/g" as well, yet expects the default folder, so a
    // loader that kept the good fields would fail.
    const Case cases[] = {
        {nullptr, nullptr, {server, default_dir, true}, 0, "no files: defaults"},
        {R"({"serverUrl":"https://elsewhere.test","installDir":"/g","autoUpdate":false})", nullptr,
         {server, "/g", false}, 0, "a stored server address is never used"},
        {R"({"installDir":"/g","installDir":"/h","autoUpdate":false})", nullptr, {server, default_dir, true}, 0,
         "a repeated key drops every field"},
        {R"({"installDir":"/g","autoUpdate":"no"})", nullptr, {server, default_dir, true}, 0, "a wrong type drops every field"},
        {R"({"installDir":"/g"} x)", nullptr, {server, default_dir, true}, 0, "trailing text drops every field"},
        {R"({"installDir":"   "})", nullptr, {server, "   ", true}, 0, "three spaces are used as they are"},
        {"\xEF\xBB\xBF{\"installDir\":\"/g\"}", "\xEF\xBB\xBF{}", {server, default_dir, true}, 0, "a byte-order mark is invalid"},
        {nullptr, R"({"a":["g","T","1","run","/p",1,2],"b":["g","T","1","run","/p",1]})", {server, default_dir, true}, 0,
         "one damaged entry empties the registry"},
        {nullptr, R"({"a":["g","T","1","run","/p",1,2],"b":["h","T","1","run","/p",1,2]})", {server, default_dir, true}, 2,
         "valid entries"},
    };
    for (const auto& c : cases) {
        // The cases share one data folder. Without this, a row with nullptr would find the file of
        // the row before it.
        std::filesystem::remove_all(dir / "data");
        if (c.settings) write_file(dir / "data" / "settings.json", c.settings);
        if (c.installed) write_file(dir / "data" / "installed.json", c.installed);
        auto state = load();
        ASSERT_TRUE(state) << c.why;
        EXPECT_EQ(state->settings.copy(), c.expected) << c.why;
        EXPECT_EQ(state->installed_games.copy().size(), c.games) << c.why;
        // Works both ways: loading must neither create a missing settings file nor remove a
        // damaged one.
        EXPECT_EQ(std::filesystem::exists(dir / "data" / "settings.json"), c.settings != nullptr) << "setup writes no file";
    }
}

TEST_F(AppStateTest, TheServerItIsGivenIsUsedWhateverTheFileHolds) {
    write_file(dir / "data" / "settings.json",
               R"({"serverUrl":"https://elsewhere.test","installDir":"/g","autoUpdate":false})");
    // The extra argument wins over the address in the file, while the folder and the autoUpdate
    // value still come from the file.
    auto state = load_app_state(dir / "data", [&]() -> Result<std::filesystem::path> { return home(); },
                                "https://localhost:50123");
    ASSERT_TRUE(state.ok()) << state.error().message;
    EXPECT_EQ(state.value()->settings.copy(), (Settings{"https://localhost:50123", "/g", false}));
}

TEST_F(AppStateTest, MemberNameDecidesWhereARecordIsFiled) {
    // The member is called "listed" but its record says "g". The registry is keyed by the member
    // name, and the id inside the record is kept as it stands.
    write_file(dir / "data" / "installed.json", std::string(R"({"listed":)") + kGame + "}");
    auto state = load();
    ASSERT_TRUE(state);
    auto games = state->installed_games.copy();
    ASSERT_TRUE(games.contains("listed"));
    EXPECT_EQ(games.at("listed").game_id, "g");
}

TEST_F(AppStateTest, ProfileFolderIsNeededOnlyForTheDefault) {
    write_file(dir / "data" / "settings.json", R"({"installDir":"/g"})");
    // A lookup that always fails. The first load succeeds because settings.json names a folder;
    // once that file is gone, the default is needed and the lookup's own error reaches the caller.
    auto no_home = [] () -> Result<std::filesystem::path> { return make_error("no profile folder"); };
    EXPECT_TRUE(load_app_state(dir / "data", no_home).ok());
    std::filesystem::remove(dir / "data" / "settings.json");
    auto failed = load_app_state(dir / "data", no_home);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "no profile folder");
}

TEST_F(AppStateTest, AFolderThatCannotBeCreatedFails) {
    // A regular file in the middle of the path makes creating the folder fail, whatever rights the
    // user running the tests has.
    write_file(dir / "blocker", "a file where a folder should be");
    auto failed = load_app_state(dir / "blocker" / "data", [&]() -> Result<std::filesystem::path> { return home(); });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "Not a directory");
}

TEST_F(AppStateTest, DamagedRegistryIsKeptAsideBeforeTheFirstSave) {
    // Six fields instead of seven make the whole registry unreadable, though it is well-formed
    // JSON.
    const std::string damaged = R"({"a":["g","T","1","run","/p",1]})";
    write_file(dir / "data" / "installed.json", damaged);
    auto state = load();
    ASSERT_TRUE(state);
    state->installed_games.with([](InstalledGames& g) { g["new"] = {"new", "N", "1", "run", "/n", 1, 2}; });
    ASSERT_TRUE(save_installed(*state).ok());

    // The rest of the name after the prefix is not fixed, so the folder is searched. The content
    // must match byte for byte, since this copy is all that is left of the user's old registry.
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("installed.unreadable-")) {
            ++aside;
            EXPECT_EQ(read_file(entry.path()), damaged);
        }
    }
    EXPECT_EQ(aside, 1);
    auto saved = parse_installed_games(read_file(dir / "data" / "installed.json"));
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->contains("new"));

    // Only the first save moves a file aside.
    ASSERT_TRUE(save_installed(*state).ok());
    int after = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
        after += entry.path().filename().string().starts_with("installed.unreadable-");
    EXPECT_EQ(after, 1);
}

TEST_F(AppStateTest, OversizedRegistryIsKeptAsideUnread) {
    // A sparse file claiming a terabyte: sizing a buffer from its length ends the process.
    std::filesystem::create_directories(dir / "data");
    const auto file = dir / "data" / "installed.json";
    // 2 to the power of 40 is 1,099,511,627,776 bytes. ftruncate only sets the length, so almost
    // no disk space is used.
    const std::uint64_t terabyte = std::uint64_t{1} << 40;
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(terabyte)), 0) << "the file system takes no sparse file";
        ::close(fd);
    }
    auto state = load();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->installed_games.copy().empty());
    // The registry is empty in memory either way; this flag is what tells an unreadable file from
    // one that holds no games.
    EXPECT_TRUE(state->installed_file_unreadable.load());

    ASSERT_TRUE(save_installed(*state).ok());
    std::vector<std::uintmax_t> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
        if (entry.path().filename().string().starts_with("installed.unreadable-"))
            aside.push_back(std::filesystem::file_size(entry.path()));
    // Comparing the whole list checks two things at once: exactly one file was set aside, and it
    // kept its full length.
    EXPECT_EQ(aside, std::vector<std::uintmax_t>{terabyte});
    EXPECT_EQ(read_file(file), "{}");
}

TEST_F(AppStateTest, ConcurrentSavesFromThreadsEndWithTheNewestRegistry) {
    auto state = load();
    ASSERT_TRUE(state);
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        // 8 threads add 25 games each under ids of their own, such as "g3-7", so 200 entries are
        // expected. Adding and saving are separate steps, so a save may already hold other
        // threads' games.
        writers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                const std::string id = "g" + std::to_string(t) + "-" + std::to_string(i);
                state->installed_games.with([&](InstalledGames& g) { g[id] = {id, "T", "1", "run", "/p", 1, 2}; });
                ASSERT_TRUE(save_installed(*state).ok());
            }
        });
    }
    for (auto& w : writers) w.join();
    auto saved = parse_installed_games(read_file(dir / "data" / "installed.json"));
    ASSERT_TRUE(saved.ok());
    // Fails if a save holding an older copy of the registry replaced the file after a newer one.
    EXPECT_EQ(saved.value(), state->installed_games.copy());
}

TEST_F(AppStateTest, SavesFromTwoProcessesNeverLeaveAHalfWrittenFile) {
    auto state = load();
    ASSERT_TRUE(state);
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        // Forked after the load, so each child starts with its own copy of the empty registry. The
        // children leave through _exit, which keeps them from returning into the test framework
        // and running the fixture's clean-up a second time.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < 100; ++i) {
                const std::string id = "p" + std::to_string(p) + "-" + std::to_string(i);
                state->installed_games.with([&](InstalledGames& g) { g[id] = {id, "T", "1", "run", "/p", 1, 2}; });
                if (!save_installed(*state).ok()) ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    int reads = 0;
    std::atomic<bool> running = true;
    while (running) {
        const auto text = read_file(dir / "data" / "installed.json");
        // Before the first save there is nothing to parse, so an empty text is passed over and not
        // counted.
        if (!text.empty()) {
            ASSERT_TRUE(parse_installed_games(text).ok()) << "a reader saw: " << text.substr(0, 200);
            ++reads;
        }
        int status = 0;
        running = false;
        // With WNOHANG, waitpid gives 0 while a child runs, its pid once when it has ended, and -1
        // after that. So the loop ends on the first pass in which no child answers 0.
        for (auto pid : children) running = running || ::waitpid(pid, &status, WNOHANG) == 0;
    }
    for (auto pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    auto final_games = parse_installed_games(read_file(dir / "data" / "installed.json"));
    ASSERT_TRUE(final_games.ok());
    // Each process writes its own registry: the file holds the last one complete.
    EXPECT_EQ(final_games->size(), 100u);
    // Without at least one read during the saves, the check inside the loop would have proved
    // nothing.
    EXPECT_GT(reads, 0);
}

}  // namespace
}  // namespace qm
