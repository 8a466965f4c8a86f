// The system's proxy settings, read from the environment as curl reads them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/scoped_env.h"
#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

using ProxySettings = StudioTest;

TEST_F(ProxySettings, HttpsRequestsGoThroughTheConfiguredProxy) {
    const std::string proxy = studio().proxy_address();
    const struct {
        const char* why;
        std::vector<std::pair<std::string, std::optional<std::string>>> environment;
        bool tunnelled;
    } cases[] = {
        {"https_proxy names the proxy for https", {{"https_proxy", proxy}}, true},
        {"the upper-case name works as well", {{"HTTPS_PROXY", proxy}}, true},
        {"all_proxy covers every scheme", {{"all_proxy", proxy}}, true},
        {"no_proxy exempts the host", {{"https_proxy", proxy}, {"no_proxy", "localhost"}}, false},
        {"http_proxy is for http only", {{"http_proxy", proxy}}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        std::optional<Result<CompleteResponse>> answer;
        {
            // The studio's control calls read the environment too: they come after it is restored.
            const ScopedEnv environment(row.environment);
            // A new client: a connection kept from another row would bypass the proxy.
            answer.emplace(client().fetch({.url = studio().url("/hello")}, 1024));
        }
        ASSERT_TRUE(answer->ok()) << answer->error().message << log_text();
        EXPECT_EQ((*answer)->body, "hello\n");

        const auto tunnels = requests("proxy");
        ASSERT_EQ(tunnels.size(), row.tunnelled ? 1u : 0u) << log_text();
        if (row.tunnelled) {
            EXPECT_EQ(tunnels[0]["method"], "CONNECT") << log_text();
            EXPECT_EQ(tunnels[0]["path"], "localhost:" + std::to_string(studio().port())) << log_text();
            EXPECT_EQ(tunnels[0]["headers"]["user-agent"], "Quillmarsh-Launcher/" QM_VERSION) << log_text();
        }
    }
}

}  // namespace
}  // namespace qm::http::testing
