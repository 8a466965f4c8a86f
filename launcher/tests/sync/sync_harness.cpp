/*
 * Builds the surroundings in which the tests run whole syncs: a studio shared by the suite, and a
 * new application state, HTTP client and folder for each test. Events leave a sync through the
 * emit callback, are recorded in the event log and wake the test that waits there for a final one.
 * Syncs run beside the test's own thread, so the log and the recorded waits are each guarded by a
 * mutex. The callbacks point into the fixture, which is why the teardown waits until no sync is
 * registered before it removes the folder. The free functions at the end write, read and list
 * files for the checks.
 */
#include "sync_harness.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/http/client_config.h"
#include "core/state_files.h"
#include "sync/file_hash.h"
#include "sync/sync_task.h"
#include "support/watchdog.h"

namespace qm::sync::testing {

// Notified under the lock: a test that sees the final event may end, and destroy the log,
// as soon as it can take the lock.
void EventLog::add(json event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    changed_.notify_all();
}

// These four phases end a sync; any other, such as "preparing" or "downloading", is progress.
static bool is_final(const json& event) {
    const auto phase = event.at("phase").get<std::string>();
    return phase == "done" || phase == "paused" || phase == "cancelled" || phase == "error";
}

// Finds the first final event of the game that no earlier call has returned, so one that arrived
// before the call counts too. After one sync has been waited for, the count is 1: the scan passes
// that final and stops at the second.
json EventLog::wait_final(const std::string& game_id, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    std::size_t found = 0;
    // The condition runs with the lock held, before the first wait and after each wake-up. The
    // lock is still held when wait_for returns, so the index found stays valid below.
    const bool ok = changed_.wait_for(lock, limit, [&] {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < events_.size(); ++i) {
            if (events_[i].at("gameId") != game_id || !is_final(events_[i])) continue;
            if (seen++ == finals_seen_[game_id]) {
                found = i;
                return true;
            }
        }
        return false;
    });
    if (!ok) {
        // A timeout marks the test as failed but does not stop it. The event returned has a phase
        // that equals no real one, so the caller's own check fails with a readable value, and the
        // count stays as it was.
        ADD_FAILURE() << "no final event for " << game_id << " within " << limit.count() << " s";
        return json{{"gameId", game_id}, {"phase", "<no final event>"}};
    }
    ++finals_seen_[game_id];
    return events_[found];
}

std::vector<json> EventLog::of(const std::string& game_id) {
    std::lock_guard lock(mutex_);
    std::vector<json> out;
    for (const auto& e : events_)
        if (e.at("gameId") == game_id) out.push_back(e);
    return out;
}

std::vector<json> EventLog::all() {
    std::lock_guard lock(mutex_);
    return events_;
}

std::string EventLog::phases(const std::string& game_id) {
    std::string out;
    std::string last;
    // Goes through of(), which takes the lock and returns a copy; locking here as well would lock
    // the same mutex twice.
    for (const auto& e : of(game_id)) {
        const auto phase = e.at("phase").get<std::string>();
        if (phase == last) continue;  // throttled events of one phase read as one
        if (!out.empty()) out += ",";
        out += phase;
        last = phase;
    }
    return out;
}

void EventLog::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    // The counts must go with the events: a count of 1 left behind would make the next wait skip
    // the first new final.
    finals_seen_.clear();
}

void SyncTest::SetUpTestSuite() {
    auto started = qm::testing::Studio::start();
    ASSERT_TRUE(started.ok()) << started.error().message;
    studio = std::move(started).value();
}

void SyncTest::TearDownTestSuite() {
    if (studio) (void)studio->stop();
    studio.reset();
}

void SyncTest::SetUp() {
    // A studio that failed to start leaves the pointer null, and each test then stops here instead
    // of using it.
    ASSERT_TRUE(studio);
    ASSERT_TRUE(studio->reset().ok());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep test processes that run side by side out of each other's
    // folders.
    root = std::filesystem::temp_directory_path() /
           ("qm-sync-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root);
    install_dir = root / "games";
    std::filesystem::create_directories(install_dir);
    std::filesystem::create_directories(root / "data");

    app = std::make_shared<AppState>();
    app->data_dir = root / "data";
    app->settings.with([&](Settings& s) {
        s.server_url = studio->url("");
        s.install_dir = install_dir.string();
    });
    http::ClientConfig config = http::launcher_client_config();
    // The studio's own authority has to be the trusted root, or the client would not accept its
    // certificate.
    config.root_certificates = studio->authority_pem();
    auto client = http::HttpClient::create(std::move(config));
    ASSERT_TRUE(client.ok()) << client.error().message;
    app->http_client.emplace(std::move(client).value());

    // Returns at once, so retries take no real time. It is called from the syncs, hence the lock
    // around the list.
    environment.sleep = [this](std::chrono::milliseconds wait, const StopAsked&) {
        std::lock_guard lock(waits_mutex);
        waits.push_back(wait);
    };
    commands = sync::commands(environment);
    record_event = [this](std::string_view name, const nlohmann::ordered_json& payload) {
        EXPECT_EQ(name, "sync-progress");
        // Parsing the text again turns the ordered object into one with sorted keys, which lets
        // tests compare whole events as text.
        events.add(json::parse(payload.dump()));
    };
    emit = record_event;
}

void SyncTest::TearDown() {
    // Every sync a test started has ended before its folder goes.
    {
        qm::testing::Watchdog watchdog("the syncs a test left running");
        // The state is null when the setup stopped early; then there is nothing to wait for.
        while (app && !app->active_syncs.with([](auto& syncs) { return syncs.empty(); }))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::error_code ec;
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::filesystem::remove_all(root, ec);
}

json SyncTest::publish(const json& release) {
    http::ClientConfig config = http::launcher_client_config();
    config.root_certificates = studio->authority_pem();
    auto client = http::HttpClient::create(std::move(config));
    EXPECT_TRUE(client.ok());
    auto answer = client->fetch({.method = http::Method::Post, .url = studio->url("/__control/releases"),
                                 .headers = {{"Content-Type", "application/json"}}, .body = release.dump()},
                                1 << 24);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to give.
    EXPECT_TRUE(answer.ok() && answer->status == 200) << (answer.ok() ? answer->body : answer.error().message);
    // Parsing without exceptions turns a body that is not JSON into a discarded value instead of
    // ending the test with a throw.
    return answer.ok() ? json::parse(answer->body, nullptr, false) : json();
}

void SyncTest::file_behaviour(const json& behaviour) {
    http::ClientConfig config = http::launcher_client_config();
    config.root_certificates = studio->authority_pem();
    auto client = http::HttpClient::create(std::move(config));
    ASSERT_TRUE(client.ok());
    auto answer = client->fetch({.method = http::Method::Post, .url = studio->url("/__control/file-behaviour"),
                                 .headers = {{"Content-Type", "application/json"}}, .body = behaviour.dump()},
                                1 << 16);
    ASSERT_TRUE(answer.ok() && answer->status == 200) << (answer.ok() ? answer->body : answer.error().message);
}

void SyncTest::fault(const json& script) {
    auto added = studio->fault(script);
    ASSERT_TRUE(added.ok()) << added.error().message;
}

json SyncTest::requests(std::string_view prefix) {
    auto log = studio->log();
    json out = json::array();
    if (!log.ok()) return out;
    // The log may be a bare array or an object that holds the array under "entries".
    const json& entries = log->is_array() ? *log : log->at("entries");
    for (const auto& entry : entries)
        if (entry.at("path").get<std::string>().rfind(prefix, 0) == 0) out.push_back(entry);
    return out;
}

std::string SyncTest::log_text() { return studio->log_text(); }

void SyncTest::start(const std::string& game_id, bool verify, std::optional<std::string> token) {
    // Uses the emit callback as it is now, so a test that changes it has to do so before starting
    // the sync.
    auto started = commands.start_sync(app, emit, {game_id, "Moss Harbor", std::move(token), verify});
    ASSERT_TRUE(started.ok()) << started.error().message;
}

json SyncTest::sync(const std::string& game_id, bool verify) {
    start(game_id, verify);
    return events.wait_final(game_id);
}

void SyncTest::stop_at_first_download_progress(std::function<void()> stop) {
    auto asked = std::make_shared<std::atomic<bool>>(false);
    // Wraps the plain recorder, not the current emit, so a second call replaces the first stop.
    // The flag is shared by all copies of the callback: one stop in total, however many syncs use
    // it.
    emit = [record = record_event, asked, stop = std::move(stop)](std::string_view name,
                                                                  const nlohmann::ordered_json& payload) {
        record(name, payload);
        // The flag is tested last, so events of other phases or with 0 bytes done do not use it
        // up. The event is already recorded by then and comes before whatever the stop sends.
        if (payload["phase"] == "downloading" && payload["doneBytes"].get<std::uint64_t>() > 0 && !asked->exchange(true))
            stop();
    };
}

bool SyncTest::registered(const std::string& game_id) {
    return app->active_syncs.with([&](auto& syncs) { return syncs.contains(game_id); });
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 sha;
    sha.update(bytes);
    return sha.hex_digest();
}

// A file that cannot be opened reads as empty text.
std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_all(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    // Replaces what the file held; the temporary stream closes at the end of the statement, so the
    // text is written out before the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> tree(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    // A missing folder gives the same empty list as an empty one; a test that cares must check
    // that it exists.
    if (!std::filesystem::exists(folder)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(folder); it != decltype(it){}; ++it) {
        const auto relative = it->path().lexically_relative(folder);  // a link keeps its own name
        // Only the first part of the path is compared, so a .qvx deeper down would be listed.
        if (*relative.begin() == ".qvx") {
            it.disable_recursion_pending();
            continue;
        }
        // Links come first because the file check below follows them and would list the target's
        // size.
        if (it->is_symlink()) {
            out.push_back(relative.generic_string() + "->link");
            it.disable_recursion_pending();
        } else if (it->is_regular_file()) {
            out.push_back(relative.generic_string() + "=" + std::to_string(it->file_size()));
        } else if (it->is_directory() && std::filesystem::is_empty(it->path())) {
            // A folder with contents shows only through them; an empty one gets its own entry,
            // such as "data/".
            out.push_back(relative.generic_string() + "/");
        }
    }
    // Directory order is unspecified, so the list is sorted to match the expected ones.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace qm::sync::testing
