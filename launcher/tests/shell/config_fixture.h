// A small shell configuration and asset table for the context and policy tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "shell/asset_table.h"

namespace qm::shell::testing {

// The policy is a list of pairs rather than an object, which keeps the directives in the order
// written; nlohmann::json sorts the keys of an object by default. devCsp names connect-src again,
// so the directive occurs in both lists.
inline constexpr std::string_view kSmallConfig = R"({
  "productName": "Fixture", "version": "1.2.3", "identifier": "com.example.fixture",
  "app": {
    "windows": [{"label": "main", "url": "index.html", "title": "Fixture",
                 "width": 800, "height": 600, "minWidth": 400, "minHeight": 300}],
    "security": {
      "csp": [["default-src", ["'self'"]],
              ["script-src", ["'self'"]],
              ["connect-src", ["'self'", "https://api.example"]],
              ["object-src", ["'none'"]]],
      "devCsp": [["connect-src", ["http://localhost:8080"]]],
      "capabilities": [{"identifier": "default", "windows": ["main"],
                        "permissions": ["window:minimize", "app:version"]}]
    }
  }
})";

inline constexpr std::string_view kScriptHashes[] = {
    "'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='",
    "'sha256-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB='",
};
inline constexpr std::string_view kIndexInlineHashes[] = {
    "'sha256-IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII='",
};
// One page has a hash of its own and the other has none, so both cases are covered.
inline constexpr PageHashes kPageHashes[] = {
    {"/index.html", kIndexInlineHashes},
    {"/plain.html", {}},
};

// Holds hashes but no assets. Builder::build refuses a window whose page is not among the assets,
// so a test that builds an app needs a table with the page in it.
inline AssetTable fixture_assets() { return AssetTable{{}, kScriptHashes, kPageHashes}; }

// A file that cannot be opened gives empty text, not an error.
inline std::string read_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace qm::shell::testing
