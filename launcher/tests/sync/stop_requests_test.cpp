// Pause and cancel while the server holds an answer back, and what a paused sync keeps for
// the next one: exactly the bytes that arrived before the pause, and every finished file
// under its staged name.
#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "sync_harness.h"
#include "support/watchdog.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

// Polls until `done`; the test's watchdog ends a wait that never succeeds.
void wait_until(const std::function<bool()>& done) {
    while (!done()) std::this_thread::sleep_for(10ms);
}

std::uint64_t size_or_zero(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

std::vector<std::string> paths_of(const json& entries) {
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry["path"].get<std::string>());
    return paths;
}

class StopRequests : public SyncTest {
protected:
    // Neither a read timeout nor the manifest's time limit ends a held answer while the test
    // looks: only the request can.
    void patient_client() {
        http::ClientConfig config = http::launcher_client_config();
        config.root_certificates = studio->authority_pem();
        config.read_timeout = std::chrono::minutes(10);
        auto client = http::HttpClient::create(std::move(config));
        ASSERT_TRUE(client.ok()) << client.error().message;
        app->http_client.emplace(std::move(client).value());
        environment.manifest_limit = std::chrono::minutes(10);
        commands = sync::commands(environment);
    }
};

TEST_F(StopRequests, PauseWhileTheBodyIsHeldKeepsExactlyWhatArrived) {
    Watchdog watchdog("PauseWhileTheBodyIsHeldKeepsExactlyWhatArrived");
    constexpr std::uint64_t kSize = 1'000'000;
    constexpr std::uint64_t kArrived = 300'000;
    const auto manifest = publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "big.bin"},
                                   {"files", {{{"path", "big.bin"}, {"size", kSize}, {"seed", 3}}}}});
    const auto sha = manifest["files"][0]["sha256"].get<std::string>();
    const auto part = staging("quill-test") / (sha + ".part");
    fault({{"path", "/files/*"}, {"kind", "stall"}, {"at", "body"}, {"afterBytes", kArrived}});
    start("quill-test");
    wait_until([&] { return size_or_zero(part) == kArrived; });

    ASSERT_TRUE(commands.pause_sync(*app, "quill-test").ok());
    // What the server sends from now on arrived after the pause.
    ASSERT_TRUE(studio->unstall().ok());
    const auto paused = events.wait_final("quill-test");
    ASSERT_EQ(paused["phase"], "paused") << paused.dump() << log_text();
    EXPECT_EQ(size_or_zero(part), kArrived);

    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump() << log_text();
    const auto files = requests("/files/");
    ASSERT_EQ(files.size(), 2u) << log_text();
    EXPECT_EQ(files[1]["headers"].value("range", ""), "bytes=" + std::to_string(kArrived) + "-") << log_text();
    EXPECT_EQ(sha256_hex(read_all(game_dir("quill-test") / "big.bin")), sha);
}

struct HeldRow {
    const char* name;
    const char* path;    // the held request, as the fault names it
    const char* logged;  // the same as a prefix of the log's paths
    const char* at;      // "headers" or "body"
    bool cancel;
};

void PrintTo(const HeldRow& row, std::ostream* out) { *out << row.name; }

class StopWhileHeld : public StopRequests, public ::testing::WithParamInterface<HeldRow> {};

// The request ends the sync while the server still holds its answer, and nothing else could.
TEST_P(StopWhileHeld, EndsTheSyncWithoutWaitingForTheServer) {
    const HeldRow& row = GetParam();
    Watchdog watchdog(row.name);
    patient_client();
    const auto manifest = publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "big.bin"},
                                   {"files", {{{"path", "big.bin"}, {"size", 100'000}, {"seed", 6}}}}});
    const auto part = staging("quill-test") / (manifest["files"][0]["sha256"].get<std::string>() + ".part");
    fault({{"path", row.path}, {"kind", "stall"}, {"at", row.at}, {"afterBytes", 10}});
    start("quill-test");
    // The server holds the answer once the request has come; a held file body once the bytes
    // before the hold are on disk.
    wait_until([&] { return requests(row.logged).size() == 1; });
    if (std::string_view(row.logged) == "/files/" && std::string_view(row.at) == "body")
        wait_until([&] { return size_or_zero(part) == 10; });

    if (row.cancel)
        ASSERT_TRUE(commands.cancel_sync(app, emit, "quill-test").ok());
    else
        ASSERT_TRUE(commands.pause_sync(*app, "quill-test").ok());
    // A stop is seen within a fraction of a second; a minute without the end means never.
    const auto last = events.wait_final("quill-test", 60s);
    if (last["phase"] == "<no final event>") {
        // Let the sync end before the test does.
        ASSERT_TRUE(studio->unstall().ok());
        events.wait_final("quill-test");
    }
    EXPECT_EQ(last["phase"], row.cancel ? "cancelled" : "paused") << last.dump() << log_text();
    EXPECT_EQ(requests(row.logged).size(), 1u) << "the request is not sent again" << log_text();
}

const HeldRow kHeldRows[] = {
    {"PauseWhileTheManifestHeadersAreHeld", "/api/games/quill-test/manifest", "/api/", "headers", false},
    {"CancelWhileTheManifestBodyIsHeld", "/api/games/quill-test/manifest", "/api/", "body", true},
    {"CancelWhileTheFileHeadersAreHeld", "/files/*", "/files/", "headers", true},
    {"PauseWhileTheFileBodyIsHeld", "/files/*", "/files/", "body", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, StopWhileHeld, ::testing::ValuesIn(kHeldRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopRequests, PauseAfterFilesFinishedKeepsThemStaged) {
    Watchdog watchdog("PauseAfterFilesFinishedKeepsThemStaged");
    const auto manifest = publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "small.txt"},
                                   {"files",
                                    {{{"path", "empty"}, {"text", ""}},
                                     {{"path", "small.txt"}, {"text", "small"}},
                                     {{"path", "big.bin"}, {"size", 100'000}, {"seed", 5}}}}});
    fault({{"path", "/files/quill-test/1.0/big.bin"}, {"kind", "stall"}, {"at", "headers"}});
    start("quill-test");
    wait_until([&] { return requests("/files/quill-test/1.0/big.bin").size() == 1; });
    ASSERT_TRUE(commands.pause_sync(*app, "quill-test").ok());
    const auto paused = events.wait_final("quill-test");
    ASSERT_EQ(paused["phase"], "paused") << paused.dump() << log_text();

    for (const std::size_t i : {0u, 1u}) {
        const auto& entry = manifest["files"][i];
        const auto staged = staging("quill-test") / entry["sha256"].get<std::string>();
        SCOPED_TRACE(entry["path"].get<std::string>());
        EXPECT_TRUE(std::filesystem::is_regular_file(staged));
        EXPECT_EQ(size_or_zero(staged), entry["size"].get<std::uint64_t>());
        EXPECT_FALSE(std::filesystem::exists(staged.string() + ".part"));
    }

    const auto before = paths_of(requests("/files/")).size();
    ASSERT_EQ(sync("quill-test")["phase"], "done") << log_text();
    auto resumed = paths_of(requests("/files/"));
    resumed.erase(resumed.begin(), resumed.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(resumed, (std::vector<std::string>{"/files/quill-test/1.0/big.bin"})) << log_text();
    EXPECT_EQ(tree(game_dir("quill-test")), (std::vector<std::string>{"big.bin=100000", "empty=0", "small.txt=5"}));
}

// The wait before another download attempt is a wait like any other: a pause asked during it
// ends it, however long it was to be.
TEST_F(StopRequests, APauseDuringTheWaitBeforeAnotherAttemptEndsIt) {
    Watchdog watchdog("APauseDuringTheWaitBeforeAnotherAttemptEndsIt");
    SyncEnvironment env;
    env.sleep = [this](std::chrono::milliseconds, const StopAsked& stop) {
        ASSERT_TRUE(commands.pause_sync(*app, "quill-test").ok());
        sleep_unless_stopped(std::chrono::hours(1), stop);
    };
    commands = sync::commands(env);
    publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "a"}, {"files", {{{"path", "a"}, {"text", "a"}}}}});
    fault({{"path", "/files/quill-test/*"}, {"kind", "status"}, {"status", 500}, {"body", ""}, {"times", 1}});
    const auto last = sync("quill-test");
    EXPECT_EQ(last["phase"], "paused") << last.dump() << log_text();
    EXPECT_EQ(requests("/files/").size(), 1u) << log_text();
}

}  // namespace
}  // namespace qm::sync::testing
