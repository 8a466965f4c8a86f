// Paths as text: the launcher refuses a path with a NUL character before it reaches the
// file system (the C interfaces would silently cut it there), and writes paths into
// messages as UTF-8 with U+FFFD for what cannot be shown.
#pragma once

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

}  // namespace qm
