// The updater against the real stand-in studio over HTTPS, with signatures made by the real
// minisign CLI, installing over a copy of an executable in a scratch folder.
#include "shell/updater/updater.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "http_update_fetch.h"
#include "minisign_cli.h"
#include "shell/app_core.h"
#include "shell/updater/updater_plugin.h"
#include "support/recording_sink.h"
#include "support/studio.h"
#include "support/temp_folder.h"
#include "support/watchdog.h"

namespace qm::shell {
namespace {

using namespace std::chrono_literals;
using qm::testing::Studio;
using qm::testing::Watchdog;
using testing::SignatureKind;

// The version the tests claim to be running. The rows of the check tests are chosen around it, so
// changing it changes which of them count as newer.
constexpr std::string_view kRunning = "0.6.0";
// Far longer than a check takes on a busy machine: only the row that means to trips it.
constexpr auto kCheckLimit = 60'000ms;
const std::string kFeedPath = "/downloads/latest.json";
// The last part must match the file name that publish_release gives the studio, or the download
// address leads nowhere.
const std::string kFilePath = "/downloads/files/launcher-0.7.0";

// Fills a release with a pattern that makes misplaced or repeated pieces visible. The product
// alone would repeat every 256 bytes; the shifted index changes the pattern every 512 bytes. Byte
// 0 is 0, for example, while byte 512 is 1: 512 * 131 has a low byte of 0, and 512 >> 9 is 1.
std::string release_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return bytes;
}

// A directory iterator gives names in no particular order, so they are sorted to compare equal to
// a fixed list.
std::vector<std::string> folder_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a studio, a fetch that is handed the studio's certificate authority, two key
// pairs and a launcher file to replace. A test publishes a feed or a signed release, runs
// check_for_update with settings(), and passes what was found to download_and_install, which works
// on target(). The configuration holds the public key of keys_; other_keys_ is there for
// signatures that must be refused. Faults are set after publishing and before the step they are
// meant to disturb.
class UpdaterAgainstStudio : public ::testing::Test {
protected:
    // A failed ASSERT here leaves SetUp early, and GoogleTest then skips the test body, so the
    // tests can rely on the members being filled.
    void SetUp() override {
        auto studio = Studio::start();
        ASSERT_TRUE(studio) << studio.error().message;
        studio_ = std::move(studio).value();
        ASSERT_TRUE(studio_->reset());
        auto fetch = testing::http_update_fetch(studio_->authority_pem());
        ASSERT_TRUE(fetch) << fetch.error().message;
        fetch_ = std::move(fetch).value();
        auto keys = testing::make_key_pair(folder_.path(), "update");
        auto other = testing::make_key_pair(folder_.path(), "other");
        ASSERT_TRUE(keys && other);
        keys_ = *keys;
        other_keys_ = *other;

        // The running launcher: a copy of a real executable, alone in its folder.
        std::filesystem::create_directory(launcher_folder());
        // On Linux this path leads to the test program itself, so the copy is a real executable.
        // Installing over the copy leaves the running test alone.
        std::filesystem::copy_file("/proc/self/exe", target());
        // Kept to show after a failed install that the file still has the same bytes.
        original_ = qm::testing::read_file(target());
    }

    // Keys and release files go into folder_ itself, so this folder holds just the launcher, and a
    // leftover temporary file would show in its listing.
    std::filesystem::path launcher_folder() const { return folder_ / "bin"; }
    std::filesystem::path target() const { return launcher_folder() / "quillmarsh-launcher"; }

    // Builds the updater object of the shell configuration. Without an argument the feed address
    // is the studio's. The inner braces around the address make it a JSON array with one entry,
    // and the key is the whole public key file in Base64.
    nlohmann::json config(std::string feed_url = {}) const {
        return {
            {"endpoints", {feed_url.empty() ? studio_->url(kFeedPath) : feed_url}},
            {"pubkey", testing::encode_base64(qm::testing::read_file(keys_.public_key))},
            {"windows", {{"installMode", "passive"}}},
        };
    }

    // ASSERT macros work only in functions that return void, so a refused configuration is
    // recorded with EXPECT and default settings are returned for the test to go on with.
    UpdaterSettings settings(std::string feed_url = {}) const {
        auto read = read_updater_settings(config(std::move(feed_url)), kRunning, target());
        EXPECT_TRUE(read) << read.error().message;
        return read ? std::move(read).value() : UpdaterSettings{};
    }

    // Posts a command to the studio with a client of its own, apart from the fetch under test. Any
    // status but 200 becomes an error that carries the studio's answer, so a failed setup step
    // explains itself.
    Result<void> control(const std::string& path, const nlohmann::json& body) const {
        auto config = http::launcher_client_config();
        // The studio's certificate comes from its own authority, which the client has to be told
        // about to accept the connection.
        config.root_certificates = studio_->authority_pem();
        QM_TRY(auto client, http::HttpClient::create(std::move(config)));
        http::Request request{.method = http::Method::Post, .url = studio_->url(path), .body = body.dump()};
        request.headers.push_back({"Content-Type", "application/json"});
        QM_TRY(auto answer, client.fetch(std::move(request), 1 << 20));
        if (answer.status != 200) return make_error(path + " answered " + answer.body);
        return {};
    }

    // files maps download names to paths on disk. Left out, it is an empty object: the feed may
    // then name a download that has no file behind it, which is enough for tests that stop after
    // the check.
    Result<void> publish_feed(const nlohmann::json& feed, const nlohmann::json& files = nlohmann::json::object()) {
        return control("/__control/release", {{"feed", feed}, {"files", files}});
    }

    // Publishes `bytes` as release 0.7.0, signed by `keys`; `url` overrides the download address.
    Result<void> publish_release(const std::string& bytes, const testing::KeyPair& keys,
                                 SignatureKind kind = SignatureKind::Prehashed, std::string url = {}) {
        // The release has to exist on disk, because both the signing tool and the studio are given
        // its path. It lies outside the launcher's folder, so it does not count as something left
        // behind there.
        const auto file = folder_ / "release-0.7.0";
        qm::testing::write_file(file, bytes);
        QM_TRY(auto signature, testing::sign_file(keys, file, kind));
        // An empty url means the studio's own address for the file. The feed itself stays on the
        // studio's https address even when the download is sent elsewhere.
        return publish_feed(
            {{"version", "0.7.0"},
             {"notes", "Faster starts"},
             {"pub_date", "2026-12-01T12:00:00Z"},
             {"platforms",
              {{"linux-x86_64",
                {{"url", url.empty() ? studio_->url(kFilePath) : url},
                 {"signature", testing::encode_base64(signature)}}}}}},
            {{"launcher-0.7.0", file.string()}});
    }

    // Members are destroyed in reverse order, so the folder outlives the studio, which is given
    // paths to files inside it.
    qm::testing::TempFolder folder_;
    std::unique_ptr<Studio> studio_;
    UpdateFetch fetch_;
    testing::KeyPair keys_, other_keys_;
    std::string original_;
};

TEST_F(UpdaterAgainstStudio, CheckOffersOnlyAStrictlyNewerVersion) {
    Watchdog watchdog("CheckOffersOnlyAStrictlyNewerVersion");
    const struct {
        const char* version;
        bool offered;
        const char* why;
    } rows[] = {
        {"0.6.1", true, "a newer patch"},
        {"1.0.0", true, "a newer major"},
        {"0.7.0-beta.1", true, "a pre-release of a newer version"},
        {"0.6.0", false, "the feed is current"},
        {"0.6.0+rebuild.2", false, "a rebuild of the running version is not newer"},
        {"0.5.9", false, "an older signed release must not come back as an update"},
        {"0.6.1-rc.1", true, "a pre-release of the next patch is still newer"},
    };
    for (const auto& row : rows) {
        // The signature here was not made with either key pair, and no file is published. The rows
        // that expect an offer still get one, because the check compares versions and leaves the
        // signature to the install.
        ASSERT_TRUE(publish_feed({{"version", row.version},
                                  {"notes", "n"},
                                  {"platforms", {{"linux-x86_64", {{"url", studio_->url(kFilePath)}, {"signature", "c2ln"}}}}}}));
        auto found = check_for_update(settings(), fetch_, kCheckLimit);
        // There are two layers to tell apart: a failed result means the check could not be done,
        // while a result with an empty optional means nothing newer exists. For 0.5.9 the check
        // succeeds and offers nothing.
        ASSERT_TRUE(found) << row.why << ": " << found.error().message << studio_->log_text();
        EXPECT_EQ(found->has_value(), row.offered) << row.version << ": " << row.why;
        if (found->has_value()) {
            EXPECT_EQ((*found)->version, row.version) << row.why;
        }
    }
}

TEST_F(UpdaterAgainstStudio, CheckRejectsAFeedItCannotUse) {
    Watchdog watchdog("CheckRejectsAFeedItCannotUse");
    const nlohmann::json good_entry = {{"url", studio_->url(kFilePath)}, {"signature", "c2ln"}};
    const struct {
        const char* why;
        nlohmann::json feed;  // null: nothing published
        nlohmann::json fault;
        std::string endpoint;
        std::size_t feed_limit;
        std::chrono::milliseconds limit;
        const char* error;
    } rows[] = {
        {"no feed is published", nullptr, nullptr, {}, 1 << 20, kCheckLimit, "status 404"},
        {"the feed is not JSON", "<html>maintenance</html>", nullptr, {}, 1 << 20, kCheckLimit, "not a JSON object"},
        {"no entry for this platform", {{"version", "0.7.0"}, {"platforms", {{"windows-x86_64", good_entry}}}},
         nullptr, {}, 1 << 20, kCheckLimit, "no release for linux-x86_64"},
        {"a version that is not a semantic version", {{"version", "latest"}, {"platforms", {{"linux-x86_64", good_entry}}}},
         nullptr, {}, 1 << 20, kCheckLimit, "not a semantic version"},
        {"a feed larger than the cap", {{"version", "0.7.0"}, {"notes", std::string(4096, 'n')}, {"platforms", {{"linux-x86_64", good_entry}}}},
         nullptr, {}, 1024, kCheckLimit, "larger than allowed"},
        {"a feed over plain http is never asked", {{"version", "0.7.0"}, {"platforms", {{"linux-x86_64", good_entry}}}},
         nullptr, studio_->http_url(kFeedPath), 1 << 20, kCheckLimit, "https"},
        {"an unreachable feed", nullptr, nullptr, "https://localhost:1/downloads/latest.json", 1 << 20, kCheckLimit, ""},
        // The check's own limit ends the wait, long before the client's read timeout would.
        {"a feed that never comes within the time limit", {{"version", "0.7.0"}, {"platforms", {{"linux-x86_64", good_entry}}}},
         {{"path", kFeedPath}, {"kind", "stall"}, {"at", "headers"}}, {}, 1 << 20, 300ms, "Operation timed out"},
    };
    for (const auto& row : rows) {
        // The reset has to come before publishing, since the row's feed and fault must outlast it.
        ASSERT_TRUE(studio_->reset());
        if (!row.feed.is_null()) {
            ASSERT_TRUE(publish_feed(row.feed)) << row.why;
        }
        if (!row.fault.is_null()) {
            ASSERT_TRUE(studio_->fault(row.fault)) << row.why;
        }
        auto configured = settings(row.endpoint);
        // The limit is changed on the settings after they are read, as the configuration built
        // here does not carry one. In the row with the 1024-byte cap, the notes alone are 4096
        // bytes, so the feed cannot fit.
        configured.limits.feed_bytes = row.feed_limit;
        auto found = check_for_update(configured, fetch_, row.limit);
        ASSERT_FALSE(found) << row.why << studio_->log_text();
        EXPECT_NE(found.error().message.find(row.error), std::string::npos) << row.why << ": " << found.error().message;
    }
    // The plain-http row must have been refused before any request left.
    auto log = studio_->log();
    ASSERT_TRUE(log);
    for (const auto& entry : *log) EXPECT_NE(entry.value("listener", ""), "http") << studio_->log_text();
}

TEST_F(UpdaterAgainstStudio, DownloadAndInstallReportsProgressAndReplacesTheExecutable) {
    Watchdog watchdog("DownloadAndInstallReportsProgressAndReplacesTheExecutable");
    // Both kinds of minisign signature must install, so the whole sequence runs once for each.
    for (auto kind : {SignatureKind::Prehashed, SignatureKind::Legacy}) {
        // The second release is one byte longer, 700,001 instead of 700,000. With equal sizes the
        // first round would already have left the same bytes in place, and the comparison at the
        // end would pass even if the second install did nothing.
        const std::string bytes = release_bytes(700'000 + (kind == SignatureKind::Legacy ? 1 : 0));
        ASSERT_TRUE(studio_->reset());
        ASSERT_TRUE(publish_release(bytes, keys_, kind));
        // Over loopback the whole file could come as one piece: the studio holds the rest
        // back until the first progress is reported, so there are several however the
        // machine runs.
        ASSERT_TRUE(studio_->fault({{"path", kFilePath}, {"kind", "stall"}, {"at", "body"}, {"afterBytes", 300'000}}));
        const auto configured = settings();
        auto found = check_for_update(configured, fetch_, kCheckLimit);
        ASSERT_TRUE(found && found->has_value()) << studio_->log_text();
        EXPECT_EQ((*found)->notes, "Faster starts");
        EXPECT_EQ((*found)->pub_date, "2026-12-01T12:00:00Z");

        std::vector<DownloadEvent> events;
        // Makes sure the studio is released once, at the first progress event, although more of
        // them follow.
        bool released = false;
        // Runs while download_and_install is still working. Progress has to be reported as data
        // arrives: if it came only after the last byte, the studio would keep holding back
        // everything past the first 300,000 bytes and the download could not finish.
        auto installed = download_and_install(configured, fetch_, **found, [&](const DownloadEvent& event) {
            events.push_back(event);
            if (event.stage == DownloadStage::Progress && !released) {
                released = true;
                EXPECT_TRUE(studio_->unstall());
            }
        });
        ASSERT_TRUE(installed) << installed.error().message << studio_->log_text();

        // Started, at least one Progress and Finished. The checks on the first and last event and
        // the loop between them rely on this.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front().stage, DownloadStage::Started);
        EXPECT_EQ(events.front().length, bytes.size()) << "the studio announces the length";
        EXPECT_EQ(events.back().stage, DownloadStage::Finished);
        std::uint64_t received = 0;
        // Skips the first and last event. The length of Started is the size of the whole file, and
        // adding it would count the file twice.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].stage, DownloadStage::Progress) << "event " << i;
            received += events[i].length.value_or(0);
        }
        EXPECT_EQ(received, bytes.size()) << "the progress adds up to the file";
        EXPECT_GT(events.size(), 3u) << "a download in several pieces gives several progress events";

        // Compares to a bool first, so a failure prints true or false and not 700,000 bytes of
        // binary data.
        EXPECT_EQ(qm::testing::read_file(target()) == bytes, true) << "the new file is in place";
        struct stat info {};
        ASSERT_EQ(::stat(target().c_str(), &info), 0);
        // The mask drops the file type bits and keeps the permissions: the owner may write, and
        // everyone may read and execute. Without the execute bits the new launcher could not be
        // started.
        EXPECT_EQ(info.st_mode & 0777, 0755u);
        EXPECT_EQ(folder_names(launcher_folder()), std::vector<std::string>{"quillmarsh-launcher"})
            << "nothing is left beside it";
    }
}

// Each row breaks one thing about the download while the feed stays usable. The install must then
// fail with the expected message, keep the old file and leave no other file in its folder.
TEST_F(UpdaterAgainstStudio, AFailedInstallLeavesTheRunningExecutableAsItWas) {
    Watchdog watchdog("AFailedInstallLeavesTheRunningExecutableAsItWas");
    const std::string bytes = release_bytes(400'000);
    enum class Signer { Own, Other };
    const struct {
        const char* why;
        Signer signer;
        nlohmann::json fault;
        bool plain_http_download;
        std::size_t download_limit;
        const char* error;
    } rows[] = {
        {"one byte of the download is changed on the way", Signer::Own,
         {{"path", kFilePath}, {"kind", "corrupt"}, {"offset", 123'456}}, false, 256 << 20, "does not match"},
        {"signed by a key other than the configured one", Signer::Other, nullptr, false, 256 << 20, "another key"},
        {"larger than the cap", Signer::Own, nullptr, false, 399'999, "larger than allowed"},
        {"a download over plain http", Signer::Own, nullptr, true, 256 << 20, "https"},
        {"the download is missing", Signer::Own, {{"path", kFilePath}, {"kind", "status"}, {"status", 404}}, false,
         256 << 20, "status 404"},
        {"the connection drops halfway", Signer::Own,
         {{"path", kFilePath}, {"kind", "drop"}, {"at", "body"}, {"afterBytes", 200'000}, {"times", 2}}, false,
         256 << 20, ""},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(studio_->reset());
        // The release signed with the other key is sound in itself: its signature fits its bytes.
        // Just the key differs from the configured one, so this row tests the key and not the
        // contents.
        ASSERT_TRUE(publish_release(bytes, row.signer == Signer::Own ? keys_ : other_keys_, SignatureKind::Prehashed,
                                    row.plain_http_download ? studio_->http_url(kFilePath) : std::string{}));
        if (!row.fault.is_null()) {
            ASSERT_TRUE(studio_->fault(row.fault)) << row.why;
        }
        auto configured = settings();
        // The release is 400,000 bytes, so the row with a cap of 399,999 is over by a single byte.
        configured.limits.download_bytes = row.download_limit;
        auto found = check_for_update(configured, fetch_, kCheckLimit);
        // The check must succeed in every row, even with a plain http download address in the
        // feed. This shows that the failure below comes from the install step.
        ASSERT_TRUE(found && found->has_value()) << row.why << studio_->log_text();

        auto installed = download_and_install(configured, fetch_, **found, [](const DownloadEvent&) {});
        ASSERT_FALSE(installed) << row.why << studio_->log_text();
        EXPECT_NE(installed.error().message.find(row.error), std::string::npos)
            << row.why << ": " << installed.error().message;
        EXPECT_TRUE(qm::testing::read_file(target()) == original_) << row.why << ": the old file is untouched";
        EXPECT_EQ(folder_names(launcher_folder()), std::vector<std::string>{"quillmarsh-launcher"})
            << row.why << ": nothing is left beside it";
    }
}

// The studio signs the file here, with the secret key it is given by path. The settings still hold
// the matching public key, so the install succeeds only if that signature verifies.
TEST_F(UpdaterAgainstStudio, InstallsAReleaseTheStudioSignedItself) {
    Watchdog watchdog("InstallsAReleaseTheStudioSignedItself");
    const std::string bytes = release_bytes(50'000);
    const auto file = folder_ / "release-studio";
    qm::testing::write_file(file, bytes);
    ASSERT_TRUE(control("/__control/publish", {{"version", "0.6.5"},
                                               {"path", file.string()},
                                               {"legacy", true},
                                               {"key", keys_.secret_key.string()}}));
    const auto configured = settings();
    auto found = check_for_update(configured, fetch_, kCheckLimit);
    ASSERT_TRUE(found && found->has_value()) << studio_->log_text();
    EXPECT_EQ((*found)->version, "0.6.5");
    auto installed = download_and_install(configured, fetch_, **found, [](const DownloadEvent&) {});
    ASSERT_TRUE(installed) << installed.error().message << studio_->log_text();
    EXPECT_TRUE(qm::testing::read_file(target()) == bytes);
}

// The plugin as the page reaches it: answers in the page's shape, and progress as events on the
// channel the page named, in order, read from the queue the main loop would deliver from.
TEST_F(UpdaterAgainstStudio, PluginAnswersThePageAndSendsProgressInOrderOnItsChannel) {
    Watchdog watchdog("PluginAnswersThePageAndSendsProgressInOrderOnItsChannel");
    const std::string bytes = release_bytes(500'000);
    ASSERT_TRUE(publish_release(bytes, keys_));
    // Asks for pieces of 100,000 bytes, five for this release, with a pause between them, so that
    // the progress is spread over time.
    ASSERT_TRUE(studio_->fault({{"path", kFilePath}, {"kind", "trickle"}, {"pieceBytes", 100'000}, {"intervalMs", 20}}));

    // Events collect in this core's queue, as no main loop runs here to deliver them, and the test
    // takes them out itself.
    auto core = std::make_shared<AppHandle::Core>();
    Config shell_config;
    shell_config.version = std::string(kRunning);
    shell_config.updater = config();
    core->config = std::move(shell_config);
    const AppHandle app(core);
    auto plugin = updater_plugin(fetch_, target());
    // Sends one operation to the plugin and waits for its answer, which may come from another
    // thread after handle has returned. The sink is shared, so it lives as long as either side
    // needs it.
    auto call = [&](std::string_view operation, const nlohmann::json& args) {
        auto sink = std::make_shared<qm::testing::RecordingSink>();
        Responder responder(sink);
        EXPECT_TRUE(plugin->handle(operation, args, responder, app)) << operation;
        while (sink->count() == 0) std::this_thread::sleep_for(5ms);  // the watchdog bounds this
        return *sink->answer();
    };

    // The order of these calls matters: this one has to run before the first check, while the
    // plugin has no offer to install.
    EXPECT_EQ(call("download_and_install", {{"version", "0.7.0"}, {"channel", "update-1"}}),
              qm::testing::rejected("No update to version 0.7.0 has been found"))
        << "the page cannot install what no check has offered";
    EXPECT_EQ(call("check", {{"timeout", 60'000}}),
              qm::testing::resolved(R"({"version":"0.7.0","body":"Faster starts","date":"2026-12-01T12:00:00Z"})"));
    // An offer now exists, but for 0.7.0. The version the page names must match it, so a page
    // cannot install something other than what the check found.
    EXPECT_EQ(call("download_and_install", {{"version", "0.8.0"}, {"channel", "update-1"}}),
              qm::testing::rejected("No update to version 0.8.0 has been found"));
    // Empties the queue, so that the events read after the install belong to that install alone.
    core->events.take_all();

    EXPECT_EQ(call("download_and_install", {{"version", "0.7.0"}, {"channel", "update-1"}}), qm::testing::resolved("null"))
        << studio_->log_text();
    // Taken as soon as the answer is in. Finished must therefore be queued before the promise
    // resolves, or it would be missing here.
    const auto events = core->events.take_all();
    ASSERT_GE(events.size(), 3u);
    std::vector<nlohmann::json> payloads;
    for (const auto& event : events) {
        EXPECT_EQ(event.name, "update-1");
        payloads.push_back(nlohmann::json::parse(event.payload_json));
    }
    // Compares the exact text, so the order of the keys counts as well as their values.
    EXPECT_EQ(events.front().payload_json, R"({"event":"Started","data":{"contentLength":500000}})");
    EXPECT_EQ(events.back().payload_json, R"({"event":"Finished"})");
    std::uint64_t received = 0;
    for (std::size_t i = 1; i + 1 < payloads.size(); ++i) {
        EXPECT_EQ(payloads[i]["event"], "Progress") << events[i].payload_json;
        // chunkLength is the size of one piece, not a running total, so the sum must come to
        // 500,000.
        received += payloads[i]["data"]["chunkLength"].get<std::uint64_t>();
    }
    EXPECT_EQ(received, bytes.size());
    EXPECT_TRUE(qm::testing::read_file(target()) == bytes);
}

}  // namespace
}  // namespace qm::shell
