/*
 * Shares one running server among the tests of a suite: it is started before the first, reset
 * before each and stopped after the last. A failed start is kept as text and reported by each
 * test's set-up, after which the test's body does not run, so the helpers use `studio_` without a
 * check.
 */
#include "support/studio_test.h"

#include <chrono>
#include <cstdlib>

namespace qm::testing {

using http::ClientConfig;
using http::HttpClient;
using http::launcher_client_config;


std::unique_ptr<Studio> StudioTest::studio_;
std::string StudioTest::start_error_;

void StudioTest::SetUpTestSuite() {
    // The tests talk to loopback only; a proxy from the machine's environment must not
    // divert them. Tests of the proxy settings set these again for themselves.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY"})
        ::unsetenv(name);
    // Comes after the variables are cleared, since the child inherits this process's environment.
    auto started = Studio::start();
    if (started)
        studio_ = std::move(started).value();
    else
        start_error_ = started.error().message;
}

void StudioTest::TearDownTestSuite() {
    if (!studio_) return;
    // Stopped explicitly because the destructor drops the result, and an unclean end must fail the
    // suite.
    auto stopped = studio_->stop();
    EXPECT_TRUE(stopped.ok()) << stopped.error().message;
    studio_.reset();
}

void StudioTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Set before the reset below, so that a reset that hangs is caught as well.
    watchdog_.emplace(std::string(test->test_suite_name()) + "." + test->name());
    ASSERT_TRUE(studio_) << "the stand-in studio did not start: " << start_error_;
    auto reset = studio_->reset();
    ASSERT_TRUE(reset.ok()) << reset.error().message;
}

void StudioTest::TearDown() { watchdog_.reset(); }

ClientConfig StudioTest::config() {
    ClientConfig settings = launcher_client_config();
    settings.root_certificates = studio_->authority_pem();
    return settings;
}

HttpClient StudioTest::client(ClientConfig settings) {
    auto made = HttpClient::create(std::move(settings));
    if (!made) {
        ADD_FAILURE() << "the client could not be built: " << made.error().message;
        // With no client to return, the whole process ends here, not just the test.
        std::abort();
    }
    return std::move(made).value();
}

std::vector<nlohmann::json> StudioTest::requests(std::string_view listener) {
    std::vector<nlohmann::json> found;
    auto entries = studio_->log();
    if (!entries) {
        ADD_FAILURE() << "the studio's log could not be read: " << entries.error().message;
        // Also what a log without matches gives; only the recorded failure tells the two apart.
        return found;
    }
    for (auto& entry : *entries)
        if (entry.at("listener") == listener) found.push_back(entry);
    return found;
}

}  // namespace qm::testing
