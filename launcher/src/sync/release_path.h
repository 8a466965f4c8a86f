// The path rule and the place of a release file, without building a path component by
// component: a large release lists tens of thousands of files, and building each path costs
// more than looking at the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "core/metadata_folder.h"
#include "core/relative_path.h"

namespace qm::sync {

// True for a path of printable ASCII that safe_relative_path accepts, by the same rules; false
// means "ask safe_relative_path", which decides every other path.
inline bool plainly_safe_path(std::string_view text) {
    if (text.empty() || text.size() > kMaxPathBytes) return false;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == '/') {
            const std::string_view segment = text.substr(start, at - start);
            if (segment.empty() || segment == "." || segment == ".." || segment.size() > kMaxNameBytes)
                return false;
            if (start == 0 && equals_ignoring_ascii_case(segment, kMetadataFolderName)) return false;
            start = at + 1;
            continue;
        }
        const char c = text[at];
        if (c < 0x20 || c > 0x7E || c == '\\' || c == ':') return false;
    }
    return true;
}

inline bool is_safe_path(std::string_view text) {
    // A path too long for the file system is refused before the full rule builds it.
    if (text.size() > kMaxPathBytes) return false;
    return plainly_safe_path(text) || safe_relative_path(text).has_value();
}

// game / *safe_relative_path(text) for a safe path: that path is the text itself, its segments
// joined by single slashes, and joining adds a slash only after a file name.
inline std::filesystem::path release_file_path(const std::filesystem::path& game, std::string_view text) {
    std::string joined = game.native();
    if (game.has_filename()) joined += '/';
    joined += text;
    return std::filesystem::path(std::move(joined));
}

}  // namespace qm::sync
