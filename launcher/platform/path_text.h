// Paths as text: the launcher refuses a path with a NUL character before it reaches the
// file system (the C interfaces would silently cut it there), and writes paths into
// messages as UTF-8 with U+FFFD for what cannot be shown.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qm {

inline bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

inline Result<void> refuse_nul(const std::filesystem::path& path) {
    if (has_nul(path.native())) return make_error("the path contains a NUL character");
    return {};
}

// Replaces every byte sequence that is not valid UTF-8 with U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The length of the valid UTF-8 sequence that starts `bytes` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when it does not start with one.
std::size_t utf8_sequence_length(std::string_view bytes);

inline std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

}  // namespace qm
