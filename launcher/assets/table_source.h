// Writes the C++ source that defines qm::embedded_asset_table() for a set of embedded files.
#pragma once

#include <string>
#include <vector>

namespace qm::assets {

struct EmbeddedFile {
    std::string path;    // "/" + path relative to dist, with "/" separators
    std::string brotli;  // a bare brotli stream
};

struct EmbeddedPage {
    std::string path;
    std::vector<std::string> inline_hashes;  // CSP sources of its inline scripts, sorted
};

// The writer keeps the given order; the table's lookup needs entries sorted by path.
struct TableContents {
    std::vector<EmbeddedFile> entries;
    std::vector<std::string> script_hashes;  // CSP sources, sorted
    std::vector<EmbeddedPage> pages;
};

// Deterministic: the same contents always give the same text.
std::string table_source(const TableContents& table);

}  // namespace qm::assets
