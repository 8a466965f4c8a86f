// Whole syncs through the commands against the stand-in studio: one studio per suite, reset
// before each test; a fresh install folder and application state per test; the events the
// page would receive; a sleeper that records the waits between attempts instead of waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app_state.h"
#include "support/studio.h"
#include "support/watchdog.h"
#include "sync/sync_environment.h"
#include "sync/sync_task.h"

namespace qm::sync::testing {

using nlohmann::json;

// Every sync-progress event, in the order the page would receive them.
class EventLog {
public:
    void add(json event);
    // Waits for the final event of the game's next sync.
    json wait_final(const std::string& game_id, std::chrono::seconds limit = qm::testing::kStuckAfter);
    std::vector<json> of(const std::string& game_id);
    std::vector<json> all();
    std::string phases(const std::string& game_id);  // "preparing,downloading,...,done"
    void clear();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<json> events_;
    std::map<std::string, std::size_t> finals_seen_;  // per game, the finals already waited for
};

class SyncTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Adds a release to the studio and makes it the game's current one; gives its manifest.
    json publish(const json& release);
    void file_behaviour(const json& behaviour);
    void fault(const json& script);
    json requests(std::string_view path_prefix);  // logged requests under the prefix
    std::string log_text();

    // start_sync with a token; fails the test when the command fails.
    void start(const std::string& game_id, bool verify = false, std::optional<std::string> token = "token-1");
    // Starts a sync and waits for its final event.
    json sync(const std::string& game_id, bool verify = false);
    // Asks `stop` (a pause or a cancel) on the sync's own thread, as the first event that
    // counts downloaded bytes goes out: the stop lands in mid-download however busy the
    // machine is. For the syncs started from now on.
    void stop_at_first_download_progress(std::function<void()> stop);

    std::filesystem::path game_dir(const std::string& game_id) const { return install_dir / game_id; }
    std::filesystem::path staging(const std::string& game_id) const { return game_dir(game_id) / ".qvx" / "staging"; }
    bool registered(const std::string& game_id);

    static inline std::unique_ptr<qm::testing::Studio> studio;
    std::filesystem::path root;
    std::filesystem::path install_dir;
    std::shared_ptr<AppState> app;
    EventLog events;
    SyncEnvironment environment;  // what `commands` were made with
    SyncCommands commands;
    EmitEvent emit;
    EmitEvent record_event;  // what `emit` does unless a test adds to it
    std::mutex waits_mutex;
    std::vector<std::chrono::milliseconds> waits;  // asked of the sleeper
};

std::string sha256_hex(std::string_view bytes);
std::string read_all(const std::filesystem::path& path);
void write_all(const std::filesystem::path& path, std::string_view text);
// Every file below the folder as "path=size", '/'-separated, sorted; ".qvx" left out.
std::vector<std::string> tree(const std::filesystem::path& folder);

}  // namespace qm::sync::testing
