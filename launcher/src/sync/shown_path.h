#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm::sync {

// About the most of a server's path that a sentence shows.
inline constexpr std::size_t kShownPathBytes = 200;

// A path from the server as a sentence shows it: in double quotes; a quote or backslash
// escaped with a backslash; line feed, carriage return and tab as \n, \r, \t; other control
// characters and bytes that are not UTF-8 as \xNN, C1 controls as \u0080 to \u009F; cut after
// about kShownPathBytes with "…" before the closing quote. A server's path may hold anything,
// and the user must see where it starts and ends, whatever its length.
std::string shown_path(std::string_view path);

}  // namespace qm::sync
