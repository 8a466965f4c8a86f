#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::sync {

// {server}/files/{gameId}/{version}/{path}, each appended segment percent-encoded as a URL
// path segment; none when the server address cannot take path segments.
std::optional<std::string> file_address(std::string_view server, std::string_view game_id, std::string_view version,
                                        std::string_view manifest_path);

}  // namespace qm::sync
