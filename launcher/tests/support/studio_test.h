// The fixture of the HTTP client's tests: one stand-in studio per test process, with a
// fresh test authority, reset before each test; a watchdog on every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/http/http_client.h"
#include "support/studio.h"
#include "support/watchdog.h"

namespace qm::testing {

class StudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static const Studio& studio() { return *studio_; }

    // The launcher's own settings, trusting only the studio's fresh test authority.
    static http::ClientConfig config();
    static http::HttpClient client(http::ClientConfig settings = config());

    // The log entries of one listener ("https", "http" or "proxy").
    static std::vector<nlohmann::json> requests(std::string_view listener = "https");
    // For the message of a failing assertion.
    static std::string log_text() { return studio_->log_text(); }

private:
    static std::unique_ptr<Studio> studio_;
    static std::string start_error_;
    std::optional<Watchdog> watchdog_;
};

}  // namespace qm::testing
