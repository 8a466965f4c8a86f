// Which servers the launcher runs against, and how the page's policy and the updater follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/build_config.h"
#include "app/build_settings.h"
#include "app/server_addresses.h"

namespace qm {
namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

// Builds a lookup that reads from a map instead of the process environment. The closure holds its
// own copy of the map, so a caller may pass a temporary, as the failing cases below do.
EnvironmentLookup lookup_in(const Environment& environment) {
    return [environment](std::string_view name) -> std::optional<std::string> {
        // The map's transparent comparator, std::less<>, lets find take the string_view without
        // building a std::string first.
        auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
}

const Environment kStandIn{{"QM_AUTOMATION_API_SERVER", "https://localhost:50123"},
                           {"QM_AUTOMATION_UPDATE_FEED", "https://localhost:50123/downloads/latest.json"}};

// With Refused, the variables must have no effect, not even when their values are malformed. With
// FromEnvironment, a variable that is not set leaves its built-in address in place.
TEST(ServerAddresses, OnlyTheAutomationSwitchLetsTheEnvironmentChooseTheServers) {
    const ServerAddresses built_in{std::string(kBuiltInServerUrl), std::string(kBuiltInUpdateFeed)};
    const ServerAddresses stand_in{"https://localhost:50123", "https://localhost:50123/downloads/latest.json"};
    // The last row sets the API server alone and expects the built-in feed beside it, which shows
    // that the two addresses are chosen independently.
    const struct {
        AddressOverrides overrides;
        Environment environment;
        ServerAddresses expected;
        const char* why;
    } cases[] = {
        {AddressOverrides::Refused, kStandIn, built_in, "the released launcher never reads the variables"},
        {AddressOverrides::Refused, {{"QM_AUTOMATION_API_SERVER", "not an address"}}, built_in, "nor fails on them"},
        {AddressOverrides::FromEnvironment, {}, built_in, "nothing set: the built-in servers"},
        {AddressOverrides::FromEnvironment, kStandIn, stand_in, "both given"},
        {AddressOverrides::FromEnvironment,
         {{"QM_AUTOMATION_API_SERVER", "https://127.0.0.1:9"}},
         {"https://127.0.0.1:9", built_in.update_feed},
         "each variable replaces its own address alone"},
    };
    for (const auto& c : cases) {
        auto addresses = server_addresses(c.overrides, lookup_in(c.environment));
        ASSERT_TRUE(addresses.ok()) << c.why << ": " << addresses.error().message;
        EXPECT_EQ(addresses.value(), c.expected) << c.why;
    }
}

// A variable that is set but unusable has to stop the start: falling back to the built-in server
// would let an automated run talk to the wrong one without notice.
TEST(ServerAddresses, AGivenAddressThatCannotServeFailsInsteadOfBeingPassedOver) {
    const struct {
        const char* variable;
        const char* value;
        const char* why;
    } cases[] = {
        {"QM_AUTOMATION_API_SERVER", "http://localhost:50123", "plain http"},
        {"QM_AUTOMATION_API_SERVER", "https://localhost:50123/", "a trailing slash doubles every path"},
        {"QM_AUTOMATION_API_SERVER", "https://localhost:50123/api", "a path"},
        {"QM_AUTOMATION_API_SERVER", "https://localhost:50123?x=1", "a query"},
        {"QM_AUTOMATION_API_SERVER", "https://user@localhost:50123", "user information"},
        {"QM_AUTOMATION_API_SERVER", "", "empty"},
        {"QM_AUTOMATION_UPDATE_FEED", "http://localhost:50123/downloads/latest.json", "a feed over plain http"},
        {"QM_AUTOMATION_UPDATE_FEED", "latest.json", "no address at all"},
    };
    for (const auto& c : cases) {
        auto addresses = server_addresses(AddressOverrides::FromEnvironment, lookup_in({{c.variable, c.value}}));
        ASSERT_FALSE(addresses.ok()) << c.why;
        EXPECT_TRUE(addresses.error().message.starts_with(c.variable)) << c.why << ": " << addresses.error().message;
        // The value is searched for together with its quotation marks, so the empty value is found
        // as two marks in a row and still shows up in the message.
        EXPECT_NE(addresses.error().message.find(std::string("\"") + c.value + "\""), std::string::npos)
            << c.why << ": the message quotes the value";
    }
}

// Returns a reference into the policy that was passed in, so edits through it change that policy.
// The policy must contain a connect-src directive.
std::vector<std::string>& connect_sources(std::vector<shell::CspDirective>& csp) {
    auto found = std::ranges::find(csp, std::string("connect-src"), &shell::CspDirective::first);
    EXPECT_NE(found, csp.end());
    return found->second;
}

TEST(ServerAddresses, ThePageMayConnectToTheGivenApiServerInsteadOfTheBuiltInOne) {
    auto built = build_config(shell::AssetTable{});
    ASSERT_TRUE(built.ok()) << built.error().message;
    shell::Config config = std::move(built).value();
    // point_config_at changes the configuration in place, so the policy is copied first to have
    // something to compare with.
    const auto before = config.csp;
    const ServerAddresses stand_in{"https://localhost:50123", "https://localhost:50123/downloads/latest.json"};

    ASSERT_TRUE(point_config_at(config, stand_in).ok());
    auto expected = before;
    // The expected policy is the old one with a single source swapped. Comparing whole policies
    // also catches a directive that was added, dropped or reordered.
    std::ranges::replace(connect_sources(expected), std::string(kBuiltInServerUrl), stand_in.api_server);
    EXPECT_EQ(config.csp, expected) << "the API server's origin takes the built-in one's place, nothing else moves";
    EXPECT_EQ(std::ranges::count(connect_sources(config.csp), std::string(kBuiltInServerUrl)), 0);
    // The feed has to be the only endpoint; a built-in one left in the list would fail this
    // comparison.
    EXPECT_EQ(config.updater.at("endpoints"), nlohmann::json::array({stand_in.update_feed}));
    EXPECT_EQ(config.updater.at("windows").at("installMode"), "passive") << "the rest of the updater's settings stay";
}

TEST(ServerAddresses, AConfigurationWhosePolicyDoesNotNameTheApiServerIsRefused) {
    auto built = build_config(shell::AssetTable{});
    ASSERT_TRUE(built.ok()) << built.error().message;
    shell::Config config = std::move(built).value();
    // Takes the built-in server out of connect-src, so point_config_at finds no entry to replace.
    std::erase(connect_sources(config.csp), std::string(kBuiltInServerUrl));
    // Even the built-in addresses are refused here: the page could not reach its API server under
    // such a policy, so the mismatch has to be reported.
    auto pointed = point_config_at(config, built_in_addresses());
    ASSERT_FALSE(pointed.ok());
    EXPECT_EQ(pointed.error().message, "the configuration's connect-src does not name the API server");
}

}  // namespace
}  // namespace qm
