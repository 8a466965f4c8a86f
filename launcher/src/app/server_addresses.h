// The servers the launcher talks to: the API server and its own update feed. Both are built
// in; only the automation executable, which the end-to-end tests drive, may be given others
// at start, so that every test group talks to a stand-in studio of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "shell/config.h"

namespace qm {

struct ServerAddresses {
    std::string api_server;   // https base address: no path, no trailing slash
    std::string update_feed;  // https address of the feed

    bool operator==(const ServerAddresses&) const = default;
};

// Whether the environment may replace the built-in addresses. Which one applies is decided
// when the executable is compiled: only the automation build passes FromEnvironment.
enum class AddressOverrides { Refused, FromEnvironment };

inline constexpr std::string_view kApiServerVariable = "QM_AUTOMATION_API_SERVER";
inline constexpr std::string_view kUpdateFeedVariable = "QM_AUTOMATION_UPDATE_FEED";

// A variable's value, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

std::optional<std::string> process_environment(std::string_view name);

ServerAddresses built_in_addresses();

// The built-in addresses; with FromEnvironment each variable that is set replaces its address,
// and a value that is not a usable address fails rather than being passed over.
Result<ServerAddresses> server_addresses(AddressOverrides overrides,
                                         const EnvironmentLookup& lookup = process_environment);

// Points the configuration at the addresses: the page's connect-src admits the given API server
// in place of the built-in one, and the updater reads the given feed.
Result<void> point_config_at(shell::Config& config, const ServerAddresses& addresses);

}  // namespace qm
