// Paths as text: the launcher refuses a path with a NUL character before it reaches the
// file system (the C interfaces would silently cut it there), and writes paths into
// messages as UTF-8 with U+FFFD for what cannot be shown.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "base/result.h"

namespace qm {

inline bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

inline Result<void> refuse_nul(const std::filesystem::path& path) {
    if (has_nul(path.native())) return make_error("the path contains a NUL character");
    return {};
}

inline std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

// About the most of a path that a sentence shows.
inline constexpr std::size_t kShownPathBytes = 200;

// A path as a sentence shows it: in double quotes; a quote or backslash escaped with a
// backslash; line feed, carriage return and tab as \n, \r, \t; other control characters and
// bytes that are not UTF-8 as \xNN, C1 controls and format characters (the bidirectional
// overrides among them) as \uNNNN or \UNNNNNNNN; cut after about kShownPathBytes with "…"
// before the closing quote. A server's or the disk's path may hold anything, and the user
// must see where it starts and ends and read it in its true order, whatever its length.
std::string shown_path(std::string_view path);

// A path from the disk: written as text first, so what cannot be shown becomes U+FFFD.
inline std::string shown_disk_path(const std::filesystem::path& path) { return shown_path(path_text(path)); }

}  // namespace qm
