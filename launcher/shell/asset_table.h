// The interface files compiled into the executable: brotli streams keyed by path, plus the
// script hashes that the page's content security policy admits.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qm::shell {

struct Asset {
    std::string_view path;  // begins with "/"
    std::span<const unsigned char> brotli;  // a bare brotli stream
};

struct PageHashes {
    std::string_view page;  // "/index.html"
    std::span<const std::string_view> inline_script_hashes;
};

struct AssetTable {
    std::span<const Asset> assets;                // sorted by path
    std::span<const std::string_view> script_hashes;  // "'sha256-…'", sorted in ASCII order
    std::span<const PageHashes> page_hashes;

    const Asset* find(std::string_view path) const;
    const PageHashes* hashes_for(std::string_view page) const;
};

// Decodes one stored entry to the file exactly as the build wrote it.
Result<std::string> decode_asset(const Asset& asset);

// "text/html", "text/css", "text/javascript", … by the path's extension.
std::string_view content_type_for(std::string_view path);

}  // namespace qm::shell
