// Everything the shell runs the application under, built once before the event loop starts
// and immutable afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "shell/asset_table.h"

namespace qm::shell {

struct WindowConfig {
    std::string label;  // "main"
    std::string url;    // page path inside the assets, "index.html"
    std::string title;
    int width = 0, height = 0;
    int min_width = 0, min_height = 0;
    bool center = true;
    bool decorations = false;
    bool resizable = true, maximizable = true, minimizable = true, closable = true;
    bool visible = true, focus = true;
    bool zoom_hotkeys = false;
    bool devtools = false;
};

// One directive of the content security policy and its sources, in policy order.
using CspDirective = std::pair<std::string, std::vector<std::string>>;

struct Icon {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// A certificate that the web view accepts from one host although no root it knows issued it.
struct HostCertificate {
    std::string host;
    std::string pem;

    bool operator==(const HostCertificate&) const = default;
};

// Whether the local development sources stay in the policy.
enum class DevSources { Keep, Drop };

struct Config {
    std::string product_name;
    std::string version;
    std::string identifier;
    WindowConfig window;
    std::vector<CspDirective> csp;
    // Window label to the shell operations ("group:operation") granted to it.
    std::map<std::string, std::set<std::string>> grants;
    nlohmann::json updater;  // the "updater" plugin configuration
    std::optional<Icon> default_icon;
    // Trusted by the web view before the page loads; not read from the configuration file.
    std::vector<HostCertificate> trusted_certificates;
    AssetTable assets;
};

// A PNG as the window's default icon, 32-bit RGBA; none when it cannot be read.
std::optional<Icon> decode_png_icon(std::span<const unsigned char> png);

// Reads the shell configuration file's JSON text; the result owns the asset table.
Result<Config> parse_config(std::string_view config_json, AssetTable assets, DevSources dev);

// The policy for a page: the directives joined by "; ", with the asset table's script
// hashes and the page's own inline-script hashes added to script-src.
std::string content_security_policy(const Config& config, std::string_view page);

}  // namespace qm::shell
