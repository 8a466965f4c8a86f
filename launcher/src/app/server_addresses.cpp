/*
 * Settles which API server and update feed the launcher uses and writes them into the shell
 * configuration. server_addresses starts from the built-in pair and, where overrides are allowed,
 * replaces each address whose variable is set and well formed. point_config_at needs a
 * configuration that still names the built-in API server, because it finds the entry to replace by
 * that value.
 */
#include "app/server_addresses.h"

#include <algorithm>
#include <cstdlib>

#include "app/build_settings.h"
#include "base/url.h"

namespace qm {

namespace {

bool is_https_address(const std::optional<Url>& url) {
    // An absent part never equals a text, so a missing scheme fails just like a wrong one. A port
    // is let through.
    return url && url->get(Url::Part::Scheme) == "https" && url->get(Url::Part::Host) && !url->get(Url::Part::User) &&
           !url->get(Url::Part::Query) && !url->get(Url::Part::Fragment);
}

bool is_feed_address(const std::string& text) { return is_https_address(Url::parse(text)); }

// The same form as the built-in address: the commands append their paths to it.
bool is_base_address(const std::string& text) {
    auto url = Url::parse(text);
    // The parsed path is "/" for an address without a path as well as for one ending in a bare
    // slash, so only the text tells the two apart.
    return is_https_address(url) && url->get(Url::Part::Path) == "/" && !text.ends_with('/');
}

struct Override {
    std::string_view variable;
    bool (*usable)(const std::string&);
    std::string_view form;
};

constexpr Override kApiServerOverride{kApiServerVariable, is_base_address,
                                      "an https base address with no path and no trailing slash"};
constexpr Override kUpdateFeedOverride{kUpdateFeedVariable, is_feed_address, "an https address"};

Result<void> apply(const EnvironmentLookup& lookup, const Override& how, std::string& address) {
    auto value = lookup(how.variable);
    if (!value) return {};
    if (!how.usable(*value))
        return make_error(std::string(how.variable) + " must be " + std::string(how.form) + ", not \"" + *value + "\"");
    address = std::move(*value);
    return {};
}

}  // namespace

std::optional<std::string> process_environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // Unset and empty stay distinct: an empty variable comes back as an empty string, which fails
    // the address check instead of falling back to the built-in address.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

ServerAddresses built_in_addresses() { return {std::string(kBuiltInServerUrl), std::string(kBuiltInUpdateFeed)}; }

Result<ServerAddresses> server_addresses(AddressOverrides overrides, const EnvironmentLookup& lookup) {
    ServerAddresses addresses = built_in_addresses();
    if (overrides == AddressOverrides::Refused) return addresses;
    QM_TRY_VOID(apply(lookup, kApiServerOverride, addresses.api_server));
    QM_TRY_VOID(apply(lookup, kUpdateFeedOverride, addresses.update_feed));
    return addresses;
}

Result<void> point_config_at(shell::Config& config, const ServerAddresses& addresses) {
    auto connect = std::ranges::find(config.csp, std::string("connect-src"), &shell::CspDirective::first);
    if (connect == config.csp.end()) return make_error("the configuration's policy has no connect-src");
    auto& sources = connect->second;
    auto api = std::ranges::find(sources, kBuiltInServerUrl);
    if (api == sources.end()) return make_error("the configuration's connect-src does not name the API server");
    *api = addresses.api_server;
    if (!config.updater.is_object()) return make_error("the configuration has no updater settings");
    // Replaces the whole list, so no earlier endpoint remains as a fallback.
    config.updater["endpoints"] = nlohmann::json::array({addresses.update_feed});
    return {};
}

}  // namespace qm
