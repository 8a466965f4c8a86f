// The settings the launcher's one client is built with.
#include <gtest/gtest.h>

#include <chrono>

#include "core/http/client_config.h"

namespace qm::http {
namespace {

using namespace std::chrono_literals;

TEST(LauncherClientConfig, UsesTheAgreedSettings) {
    const ClientConfig config = launcher_client_config();
    EXPECT_EQ(config.user_agent, "Quillmarsh-Launcher/" QM_VERSION);
    EXPECT_EQ(config.connect_timeout, 15s);
    EXPECT_EQ(config.read_timeout, 30s);
    EXPECT_EQ(config.max_redirects, 10);
    EXPECT_EQ(config.idle_connection_lifetime, 90s);
    EXPECT_FALSE(config.root_certificates.empty());
}

}  // namespace
}  // namespace qm::http
