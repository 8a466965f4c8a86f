// Build tool: compiles a built web interface (a dist folder) into one C++ source that defines
// qm::embedded_asset_table(). Usage: embed_assets <dist folder> <output .cpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <brotli/encode.h>

#include "assets/csp_hash.h"
#include "assets/inline_scripts.h"
#include "assets/table_source.h"
#include "base/result.h"

namespace fs = std::filesystem;

namespace qm::assets {
namespace {

// Takes the size first and reads exactly that many bytes in one go; an empty file gives an empty
// string, not an error.
Result<std::string> read_file(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return make_error("cannot read " + path.string() + ": " + error.message());
    std::string bytes(size, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken fails the read, and one that grew still has a
    // byte to peek at. Either way the build stops instead of embedding a truncated copy.
    if (!in || in.peek() != std::ifstream::traits_type::eof())
        return make_error("cannot read " + path.string() + " whole");
    return bytes;
}

Result<std::string> compress(std::string_view bytes) {
    // Brotli's bound is 0 when the worst case does not fit a size_t, which is what the empty test
    // catches. Empty input still gets a non-zero bound and compresses to a short valid stream.
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    if (out.empty()) return make_error("file too large to compress");
    // Goes in as the capacity of the buffer and comes back as the length of the stream, so the
    // resize below must follow the call.
    std::size_t size = out.size();
    // Quality 11 costs build time, never start-up time; a 22-bit window bounds the decoder's
    // memory to 4 MiB.
    if (!BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return make_error("brotli compression failed");
    out.resize(size);
    return out;
}

// Hashes each text, then sorts and removes repeats, so the list depends only on the set of texts:
// two identical scripts leave one entry, and no texts give an empty list.
Result<std::vector<std::string>> sorted_hashes(const std::vector<std::string>& texts) {
    std::vector<std::string> hashes;
    for (const std::string& text : texts) {
        QM_TRY(std::string hash, csp_sha256(text));
        hashes.push_back(std::move(hash));
    }
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    return hashes;
}

// Walks the folder once for the paths, then reads, hashes and compresses file by file. The first
// failure ends the whole run, so a table is never returned with a file left out for being
// unreadable.
Result<TableContents> gather(const fs::path& dist_argument) {
    std::error_code error;
    // Canonical, so that every file's path relative to it is plain ("assets/x.js").
    const fs::path dist = fs::canonical(dist_argument, error);
    if (error) return make_error("cannot open " + dist_argument.string() + ": " + error.message());
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dist, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    if (error) return make_error("cannot list " + dist.string() + ": " + error.message());
    if (files.empty()) return make_error(dist.string() + " holds no files; build the web interface first");

    TableContents table;
    std::vector<std::string> scripts;
    for (const fs::path& file : files) {
        QM_TRY(std::string bytes, read_file(file));
        // For example, index.html directly in dist becomes "/index.html"; generic_string keeps "/"
        // as the separator on any platform.
        const std::string key = "/" + file.lexically_relative(dist).generic_string();
        // Hashes are taken from the uncompressed bytes, since a browser hashes the script after
        // decoding it. The suffix test is case-sensitive, so "x.JS" would be embedded without a
        // hash.
        if (key.ends_with(".js")) scripts.push_back(bytes);
        // A page without inline scripts is still recorded, with an empty hash list.
        if (key.ends_with(".html")) {
            QM_TRY(std::vector<std::string> inline_hashes, sorted_hashes(inline_scripts(bytes)));
            table.pages.push_back({key, std::move(inline_hashes)});
        }
        QM_TRY(std::string stream, compress(bytes));
        table.entries.push_back({key, std::move(stream)});
    }
    // Assigns to the existing member: the first argument of QM_TRY may be any target, not just a
    // new variable.
    QM_TRY(table.script_hashes, sorted_hashes(scripts));
    // std::string compares bytes as unsigned, as the table's lookup does.
    std::sort(table.entries.begin(), table.entries.end(),
              [](const EmbeddedFile& a, const EmbeddedFile& b) { return a.path < b.path; });
    // Directory iteration has no defined order, so without these sorts the generated source could
    // differ between builds of the same files.
    std::sort(table.pages.begin(), table.pages.end(),
              [](const EmbeddedPage& a, const EmbeddedPage& b) { return a.path < b.path; });
    return table;
}

// Writes beside the target and renames, so an interrupted run never leaves a partial source
// that looks newer than its inputs.
Result<void> write_file(const fs::path& path, std::string_view text) {
    fs::path temporary = path;
    // Appends to the file name rather than adding a folder level: "out.cpp" becomes "out.cpp.tmp"
    // in the same folder, which keeps the rename within one file system.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a full disk may only show up here; the stream must be
        // tested after it and before the rename.
        out.close();
        if (!out) return make_error("cannot write " + temporary.string());
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) return make_error("cannot rename " + temporary.string() + ": " + error.message());
    return {};
}

Result<void> run(const fs::path& dist, const fs::path& output) {
    QM_TRY(TableContents table, gather(dist));
    // Nothing is written until the whole folder has been gathered, so a failed gather leaves the
    // previous output as it was.
    return write_file(output, table_source(table));
}

}  // namespace
}  // namespace qm::assets

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <dist folder> <output .cpp>\n", argv[0]);
        return 2;
    }
    // Exit status 1 means the build step failed and 2 that it was called wrongly, so a build
    // system stops on both.
    const qm::Result<void> result = qm::assets::run(argv[1], argv[2]);
    if (!result) {
        std::fprintf(stderr, "embed_assets: %s\n", result.error().message.c_str());
        return 1;
    }
    return 0;
}
