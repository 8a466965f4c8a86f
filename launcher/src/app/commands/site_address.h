#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace qm {

// The address of games.js at the root of the website that `site_url` names: its scheme,
// host and port kept; its path, query, fragment and user information dropped (the last so
// that it is never sent as credentials). The site must use https; http only on the exact
// local hosts "localhost" and "127.0.0.1".
Result<std::string> games_script_address(std::string_view site_url);

}  // namespace qm
