// Lookup, decoding and content types of an asset table, on small tables made here.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "shell/asset_table.h"

namespace {

using qm::shell::Asset;
using qm::shell::AssetTable;
using qm::shell::PageHashes;

// Compresses text into one complete brotli stream for the decoding tests. The 22 is the window
// size as a power of two, which makes 4 MiB.
std::vector<unsigned char> brotli(std::string_view text, int quality = 11) {
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()));
    // Goes in as the capacity of the buffer and comes back as the number of bytes written, to
    // which the buffer is then cut.
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, text.size(),
                                      reinterpret_cast<const uint8_t*>(text.data()), &size, out.data()));
    out.resize(size);
    return out;
}

// An array cannot have zero elements in standard C++, so this holds one byte. The lookup tests
// never decode it.
constexpr unsigned char no_bytes[1] = {};
// Keep the paths in ascending byte order, as in b.css before b.js. The cases for paths outside the
// table count on /assets/a.js being first and /robots.txt last.
constexpr Asset sorted_assets[] = {
    {"/assets/a.js", no_bytes},
    {"/assets/b.css", no_bytes},
    {"/assets/b.js", no_bytes},
    {"/index.html", no_bytes},
    {"/robots.txt", no_bytes},
};
constexpr std::string_view index_hashes[] = {"'sha256-x'"};
// /other.html has an entry here but no asset above, and its list is empty. This lets a test tell a
// page without inline scripts from a path that is no page.
constexpr PageHashes pages[] = {{"/index.html", index_hashes}, {"/other.html", {}}};
constexpr AssetTable fixture{sorted_assets, {}, pages};

TEST(AssetTable, FindsEveryEntryByItsExactPath) {
    // Compares addresses, not contents: find has to return a pointer to the table's own entry.
    for (const Asset& asset : fixture.assets) EXPECT_EQ(fixture.find(asset.path), &asset) << asset.path;
}

TEST(AssetTable, FindsNothingForAPathNotInTheTable) {
    // Most rows are near misses of a real entry, which a search that compares only a prefix or
    // ignores letter case would wrongly accept.
    struct Case {
        std::string_view path;
        const char* why;
    } cases[] = {
        {"", "the empty path"},
        {"/", "the root itself is not a file"},
        {"/assets", "a folder"},
        {"/assets/", "a folder with its slash"},
        {"/assets/a", "a prefix of an entry"},
        {"/assets/a.jsx", "an entry with more after it"},
        {"/assets/b", "between two entries that share the prefix"},
        {"/Index.html", "paths compare with letter case"},
        {"index.html", "keys begin with a slash"},
        {"/a", "sorts before the first entry"},
        {"/zzz", "sorts after the last entry"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixture.find(c.path), nullptr) << c.path << ": " << c.why;
    EXPECT_EQ(AssetTable{}.find("/index.html"), nullptr) << "an empty table";
}

TEST(AssetTable, GivesEachPageItsOwnInlineScriptHashes) {
    ASSERT_NE(fixture.hashes_for("/index.html"), nullptr);
    EXPECT_EQ(fixture.hashes_for("/index.html")->inline_script_hashes.size(), 1u);
    ASSERT_NE(fixture.hashes_for("/other.html"), nullptr);
    // An empty list is a different answer from the null pointer that a path without a page entry
    // gets.
    EXPECT_TRUE(fixture.hashes_for("/other.html")->inline_script_hashes.empty());
    EXPECT_EQ(fixture.hashes_for("/assets/a.js"), nullptr) << "a file that is not a page";
}

std::string random_bytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20240607);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

TEST(DecodeAsset, GivesBackExactlyTheBytesThatWereCompressed) {
    // The random text is 6,291,456 bytes against a window of 4,194,304, and the 3 MiB run of one
    // letter covers the opposite case, a tiny stream that expands greatly.
    struct Case {
        std::string text;
        int quality;
        const char* why;
    } cases[] = {
        {"", 11, "an empty file"},
        {"<!doctype html>\n<html lang=\"en\"></html>\n", 11, "a small text"},
        {std::string(3 << 20, 'a'), 11, "long runs"},
        // Larger than the 4 MiB window, so the decoder's ring buffer wraps between takes.
        {random_bytes(6 << 20), 1, "incompressible and larger than the window"},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> stream = brotli(c.text, c.quality);
        const auto decoded = qm::shell::decode_asset({"/file", stream});
        ASSERT_TRUE(decoded.ok()) << c.why << ": " << decoded.error().message;
        // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of text.
        EXPECT_TRUE(decoded.value() == c.text) << c.why;
    }
}

TEST(DecodeAsset, RejectsEveryTruncationOfAStream) {
    const std::vector<unsigned char> stream = brotli("body { background: #151129; color: #ece8ff; }\n");
    // Starts at zero bytes, so empty input has to be refused too. An empty file is still valid in
    // the test above because its compressed stream is not empty.
    for (std::size_t size = 0; size < stream.size(); ++size) {
        const auto decoded = qm::shell::decode_asset({"/assets/x.css", {stream.data(), size}});
        ASSERT_FALSE(decoded.ok()) << "cut to " << size << " of " << stream.size() << " bytes";
        // The error has to name the asset, or nobody could tell which file of the table is
        // damaged.
        EXPECT_NE(decoded.error().message.find("/assets/x.css"), std::string::npos) << decoded.error().message;
    }
}

TEST(DecodeAsset, RejectsACorruptStream) {
    const std::string text = "export const greeting = 'hello';\n";
    const std::vector<unsigned char> good = brotli(text);
    // The stream itself is whole here. A decoder that stops at the end of the stream without
    // looking for leftover input would accept it.
    std::vector<unsigned char> trailing = good;
    trailing.push_back(0);
    std::vector<unsigned char> stray_byte = good;
    stray_byte.insert(stray_byte.begin(), 0x01);

    struct Case {
        std::vector<unsigned char> stream;
        const char* why;
    } cases[] = {
        {trailing, "data after the end of the stream"},
        {stray_byte, "a stray byte before the stream shifts every bit after it"},
        {std::vector<unsigned char>(16, 0xff), "not a brotli stream at all"},
        {{'<', 'h', 't', 'm', 'l', '>'}, "an uncompressed file"},
    };
    for (const Case& c : cases) {
        const auto decoded = qm::shell::decode_asset({"/f", c.stream});
        EXPECT_FALSE(decoded.ok()) << c.why;
    }
}

TEST(ContentType, FollowsTheExtension) {
    struct Case {
        std::string_view path;
        std::string_view type;
        const char* why;
    } cases[] = {
        {"/index.html", "text/html", "the page"},
        {"/assets/index-C-Q5RNjk.css", "text/css", "the style sheet"},
        {"/assets/index-CibOOnzD.js", "text/javascript", "a module script is refused without a script type"},
        {"/assets/pt-BR-Dtxp3thF.js", "text/javascript", "a hyphenated name"},
        {"/assets/INDEX.JS", "text/javascript", "extensions ignore letter case"},
        {"/manifest.json", "application/json", "data"},
        {"/assets/logo.svg", "image/svg+xml", "a vector picture"},
        {"/assets/cover.png", "image/png", "a picture"},
        {"/favicon.ico", "image/x-icon", "an icon"},
        {"/assets/inter.woff2", "font/woff2", "a font"},
        {"/assets/data.bin", "application/octet-stream", "an unknown extension"},
        {"/assets.js/LICENSE", "application/octet-stream", "a dot in a folder name is not an extension"},
        {"/assets/file.js.map.gz", "application/octet-stream", "only the last extension counts"},
        {"/README", "application/octet-stream", "no extension"},
        {"", "application/octet-stream", "no path"},
    };
    for (const Case& c : cases) EXPECT_EQ(qm::shell::content_type_for(c.path), c.type) << c.path << ": " << c.why;
}

}  // namespace
