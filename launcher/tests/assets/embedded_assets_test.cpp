// The table that the build embedded, against the dist folder it was made from.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "assets/embedded_assets.h"
#include "assets/embedded_config.h"

namespace {

namespace fs = std::filesystem;
using qm::shell::Asset;

// Path as the table keys it ("/assets/x.js") to the file's bytes.
std::map<std::string, std::string> dist_files() {
    const fs::path dist = fs::canonical(QM_DIST_DIR);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files["/" + entry.path().lexically_relative(dist).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

std::string decoded(const Asset& asset) {
    auto bytes = qm::shell::decode_asset(asset);
    EXPECT_TRUE(bytes.ok()) << asset.path << ": " << (bytes.ok() ? "" : bytes.error().message);
    return bytes.ok() ? bytes.value() : std::string();
}

// Written out here rather than taken from the generator, so that a fault there shows.
std::string sha256_source(const std::string& bytes) {
    unsigned char digest[32];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    unsigned char base64[45];
    EVP_EncodeBlock(base64, digest, 32);
    return "'sha256-" + std::string(reinterpret_cast<const char*>(base64)) + "'";
}

const qm::shell::AssetTable& table() { return qm::embedded_asset_table(); }

TEST(EmbeddedAssets, HoldsExactlyTheDistFilesSortedByPath) {
    std::vector<std::string> expected;
    for (const auto& [path, bytes] : dist_files()) expected.push_back(path);
    std::vector<std::string> keys;
    for (const Asset& asset : table().assets) keys.emplace_back(asset.path);
    // Strictly sorted: the lookup is a binary search.
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(std::ranges::adjacent_find(keys, std::greater_equal<>()) == keys.end());
}

TEST(EmbeddedAssets, EveryEntryDecodesToItsDistFile) {
    const auto files = dist_files();
    for (const Asset& asset : table().assets) {
        const auto file = files.find(std::string(asset.path));
        ASSERT_NE(file, files.end()) << asset.path;
        EXPECT_TRUE(decoded(asset) == file->second) << asset.path << " differs from the dist file";
        EXPECT_EQ(table().find(asset.path), &asset) << asset.path;
    }
}

TEST(EmbeddedAssets, ScriptHashesAreThoseOfExactlyTheScripts) {
    std::vector<std::string> expected;
    for (const auto& [path, bytes] : dist_files())
        if (path.ends_with(".js")) expected.push_back(sha256_source(bytes));
    std::ranges::sort(expected);
    ASSERT_FALSE(expected.empty()) << "dist holds no script";

    const std::vector<std::string> hashes(table().script_hashes.begin(), table().script_hashes.end());
    EXPECT_EQ(hashes, expected);
}

TEST(EmbeddedAssets, IndexPageHasAnEmptyInlineScriptList) {
    const qm::shell::PageHashes* page = table().hashes_for("/index.html");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->inline_script_hashes.empty());
    EXPECT_EQ(table().page_hashes.size(), 1u) << "one page, one entry";
}

TEST(EmbeddedAssets, IndexPageLoadsOneScriptAndOneStyleSheetOnADarkBody) {
    const Asset* page = table().find("/index.html");
    ASSERT_NE(page, nullptr);
    const std::string html = decoded(*page);

    const std::regex shape(
        "<!doctype html>\n"
        "<html lang=\"en\">\n"
        "  <head>\n"
        "    <meta charset=\"UTF-8\" />\n"
        "    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />\n"
        "    <title>Quillmarsh Launcher</title>\n"
        "    <script type=\"module\" crossorigin src=\"(/assets/index-[A-Za-z0-9_-]{8}\\.js)\"></script>\n"
        "    <link rel=\"stylesheet\" crossorigin href=\"(/assets/index-[A-Za-z0-9_-]{8}\\.css)\">\n"
        "  </head>\n"
        "  <body style=\"background: #151129\">\n"
        "    <div id=\"root\"></div>\n"
        "  </body>\n"
        "</html>\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(html, match, shape)) << html;
    // The page must name the files that the table holds.
    EXPECT_NE(table().find(match.str(1)), nullptr) << match.str(1);
    EXPECT_NE(table().find(match.str(2)), nullptr) << match.str(2);
}

TEST(EmbeddedConfig, IsValidJsonWithEverySettingFilledIn) {
    const std::string_view text = qm::embedded_shell_config();
    EXPECT_EQ(text.find("@QM_"), std::string_view::npos) << "a build setting was not substituted";
    const auto config = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(config.is_discarded());
    EXPECT_EQ(config.at("productName"), "Quillmarsh Launcher");
    EXPECT_FALSE(config.at("identifier").get<std::string>().empty());
}

}  // namespace
