// The table that the build embedded, against the dist folder it was made from.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "assets/embedded_assets.h"
#include "assets/embedded_config.h"

namespace {

namespace fs = std::filesystem;
using qm::shell::Asset;

// Path as the table keys it ("/assets/x.js") to the file's bytes.
std::map<std::string, std::string> dist_files() {
    // canonical throws if the folder does not exist, so a missing dist fails the test instead of
    // giving an empty map.
    const fs::path dist = fs::canonical(QM_DIST_DIR);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The relative path with forward slashes and a leading "/" has the form of a table key:
        // assets/m.js under dist becomes "/assets/m.js". The map also puts the keys in byte order,
        // which the test of the table's order relies on.
        files["/" + entry.path().lexically_relative(dist).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// A failed decode is recorded as a test failure and gives an empty string, so the caller carries
// on and can report further entries.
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
    // The 32 digest bytes make 11 groups of three, the last one padded, and so 11 * 4 = 44
    // characters. EVP_EncodeBlock adds a NUL, hence 45, and that NUL is what ends the string built
    // below.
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
    // Looks for a neighbouring pair whose first key is greater than or equal to the second.
    // Reaching the end therefore rules out duplicates as well as wrong order.
    EXPECT_TRUE(std::ranges::adjacent_find(keys, std::greater_equal<>()) == keys.end());
}

TEST(EmbeddedAssets, EveryEntryDecodesToItsDistFile) {
    const auto files = dist_files();
    for (const Asset& asset : table().assets) {
        const auto file = files.find(std::string(asset.path));
        // Has to be an ASSERT: it leaves the test before the next line would read through an end
        // iterator.
        ASSERT_NE(file, files.end()) << asset.path;
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the whole
        // contents of both files.
        EXPECT_TRUE(decoded(asset) == file->second) << asset.path << " differs from the dist file";
        // Compares addresses, so the lookup must return this very entry. Doing so for each entry
        // shows that the search reaches the first and last ones too.
        EXPECT_EQ(table().find(asset.path), &asset) << asset.path;
    }
}

TEST(EmbeddedAssets, ScriptHashesAreThoseOfExactlyTheScripts) {
    std::vector<std::string> expected;
    for (const auto& [path, bytes] : dist_files())
        if (path.ends_with(".js")) expected.push_back(sha256_source(bytes));
    // The table lists the hashes in the order of their own text, not of the script paths, so the
    // expected list is sorted the same way. Two scripts with equal bytes would count twice here.
    std::ranges::sort(expected);
    // With no script in dist, two empty lists would compare equal and the test would prove
    // nothing.
    ASSERT_FALSE(expected.empty()) << "dist holds no script";

    const std::vector<std::string> hashes(table().script_hashes.begin(), table().script_hashes.end());
    EXPECT_EQ(hashes, expected);
}

TEST(EmbeddedAssets, IndexPageHasAnEmptyInlineScriptList) {
    const qm::shell::PageHashes* page = table().hashes_for("/index.html");
    // A null result means the page has no entry, which is not the same as an entry with an empty
    // list. The page must have the entry.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->inline_script_hashes.empty());
    EXPECT_EQ(table().page_hashes.size(), 1u) << "one page, one entry";
}

// One element as the page writes it: its attributes (names in lower case) and, for a script,
// its text. A scan with regular expressions, written here rather than taken from the
// generator, and blind to layout: white space, attribute order and quoting may change.
struct Element {
    std::map<std::string, std::string> attributes;
    std::string text;
};

std::map<std::string, std::string> attributes_of(const std::string& tag) {
    // Group 1 is the name, and groups 2, 3 and 4 are the value in double quotes, in single quotes
    // or bare. The value part is optional, so a lone crossorigin matches too and gets an empty
    // value.
    static const std::regex attribute(
        R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?)re");
    std::map<std::string, std::string> attributes;
    for (std::sregex_iterator it(tag.begin(), tag.end(), attribute), end; it != end; ++it) {
        std::string name = it->str(1);
        // The lambda takes unsigned char because std::tolower is undefined for negative values
        // other than EOF.
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        // At most one of the three value groups takes part in a match and the others read as
        // empty, so joining them gives the value whichever quoting was used.
        attributes[name] = it->str(2) + it->str(3) + it->str(4);
    }
    return attributes;
}

// Every <name ...> start tag; for a script also the text up to its end tag.
std::vector<Element> elements(const std::string& html, const std::string& name) {
    // Attributes must begin with white space, so a search for "script" does not take <script-x>
    // for one. The script text is matched lazily and stops at the first end tag; a greedy match
    // would run on to the last one and merge several scripts into one element.
    const std::regex start("<" + name + "(\\s[^>]*)?>" + (name == "script" ? "([\\s\\S]*?)</script\\s*>" : ""),
                           std::regex::icase);
    std::vector<Element> found;
    for (std::sregex_iterator it(html.begin(), html.end(), start), end; it != end; ++it)
        found.push_back({attributes_of(it->str(1)), name == "script" ? it->str(2) : ""});
    return found;
}

// What the page must hold for the interface to start under its policy, as a list of what is
// wrong; `embedded` says whether a path is in the asset table.
std::vector<std::string> page_problems(const std::string& html,
                                       const std::function<bool(const std::string&)>& embedded) {
    std::vector<std::string> problems;
    const auto scripts = elements(html, "script");
    if (scripts.size() != 1) problems.push_back(std::to_string(scripts.size()) + " script elements, not one");
    for (const auto& script : scripts) {
        const auto src = script.attributes.find("src");
        // Text beside a src attribute is reported as inline as well, unless it is blank. The test
        // for a missing src comes first, so the branch below can read its value.
        if (src == script.attributes.end() || !std::regex_search(script.text, std::regex("^\\s*$")))
            problems.push_back("an inline script");
        else if (!std::regex_match(src->second, std::regex("/assets/index-[A-Za-z0-9_-]{8}\\.js")) ||
                 !embedded(src->second))
            problems.push_back("a script that is not the embedded main script: " + src->second);
        // Checked apart from the source, so one element can add two problems: a bare <script> with
        // text is both inline and not a module. The contains calls come before at, which throws
        // for a missing key.
        if (script.attributes.contains("nomodule") || !script.attributes.contains("type") ||
            script.attributes.at("type") != "module")
            problems.push_back("a script that is not a module script");
    }
    std::vector<std::string> sheets;
    for (const auto& link : elements(html, "link")) {
        // A style sheet link without href goes in as an empty string, so it still counts as a link
        // and then fails the path check below. Links with another rel are left out.
        if (link.attributes.contains("rel") && link.attributes.at("rel") == "stylesheet")
            sheets.push_back(link.attributes.contains("href") ? link.attributes.at("href") : "");
    }
    if (sheets.size() != 1) problems.push_back(std::to_string(sheets.size()) + " style sheet links, not one");
    for (const auto& href : sheets) {
        // The name must have exactly eight characters after "index-", as in
        // /assets/index-BBBBbbb2.css, and must also be in the table; the right shape alone is not
        // enough.
        if (!std::regex_match(href, std::regex("/assets/index-[A-Za-z0-9_-]{8}\\.css")) || !embedded(href))
            problems.push_back("a style sheet that is not the embedded one: " + href);
    }
    const auto bodies = elements(html, "body");
    // The size is tested first, so bodies[0] exists when it is read. The pattern wants the start
    // or a ";" before the declaration and a ";" or the end after it. So "color:
    // white;background:#151129;" passes, while "#1511290" fails on its extra digit.
    const bool dark =
        bodies.size() == 1 && bodies[0].attributes.contains("style") &&
        std::regex_search(bodies[0].attributes.at("style"),
                          std::regex("(^|;)\\s*background(-color)?\\s*:\\s*#151129\\s*(;|$)", std::regex::icase));
    if (!dark) problems.push_back("no dark #151129 background on the body");
    return problems;
}

TEST(EmbeddedAssets, IndexPageLoadsOneModuleScriptAndOneStyleSheetOnADarkBody) {
    const Asset* page = table().find("/index.html");
    ASSERT_NE(page, nullptr);
    const std::string html = decoded(*page);
    // Uses the real table for the lookup, so the page must name files that were embedded in this
    // same build.
    const auto problems = page_problems(html, [](const std::string& path) { return table().find(path) != nullptr; });
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems) << "\n" << html;
}

TEST(EmbeddedAssets, ThePageCheckSeesFaultsAndNotLayout) {
    const std::string script = R"(<script type="module" crossorigin src="/assets/index-AAAAaaa1.js"></script>)";
    const std::string sheet = R"(<link rel="stylesheet" crossorigin href="/assets/index-BBBBbbb2.css">)";
    const auto page = [](const std::string& head, const std::string& body = R"(<body style="background: #151129">)") {
        return "<!doctype html><html><head>" + head + "</head>" + body + "<div id=\"root\"></div></body></html>";
    };
    // Stands in for the table with two fixed paths, so the cases below do not depend on the names
    // in the current build.
    const auto embedded = [](const std::string& path) {
        return path == "/assets/index-AAAAaaa1.js" || path == "/assets/index-BBBBbbb2.css";
    };
    // Problems are compared in order: the script count, then each script, then the style sheets,
    // then the body. An added inline script therefore gives the count first and its own two
    // problems after it.
    const struct {
        std::string html;
        std::vector<std::string> problems;
        const char* why;
    } cases[] = {
        {page(script + sheet), {}, "the page as the build writes it"},
        {page("\n\t<link\n  href='/assets/index-BBBBbbb2.css' rel=stylesheet >\n"
              "<SCRIPT src=\"/assets/index-AAAAaaa1.js\"\n type=\"module\"> </SCRIPT>",
              "<body\n  style=\"color: white;background:#151129;\">"),
         {},
         "other white space, case, quoting and order"},
        {page(script + sheet + "<script>window.x = 1</script>"),
         {"2 script elements, not one", "an inline script", "a script that is not a module script"},
         "an inline script"},
        {page(script + sheet + sheet), {"2 style sheet links, not one"}, "a second style sheet"},
        {page(script), {"0 style sheet links, not one"}, "no style sheet"},
        {page(R"(<script src="/assets/index-AAAAaaa1.js"></script>)" + sheet),
         {"a script that is not a module script"},
         "a classic script"},
        {page(R"(<script type="module" src="/assets/index-CCCCccc3.js"></script>)" + sheet),
         {"a script that is not the embedded main script: /assets/index-CCCCccc3.js"},
         "a script the table lacks"},
        {page(script + sheet, "<body>"),
         {"no dark #151129 background on the body"},
         "a light body until the sheet applies"},
        {page(script + sheet, R"(<body style="background: #1511290">)"),
         {"no dark #151129 background on the body"},
         "another colour that starts the same"},
    };
    for (const auto& c : cases) EXPECT_EQ(page_problems(c.html, embedded), c.problems) << c.why << "\n" << c.html;
}

TEST(EmbeddedConfig, IsValidJsonWithEverySettingFilledIn) {
    const std::string_view text = qm::embedded_shell_config();
    EXPECT_EQ(text.find("@QM_"), std::string_view::npos) << "a build setting was not substituted";
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // must rule out before any member is read.
    const auto config = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(config.is_discarded());
    // at throws when the key is missing, so an absent setting fails the test just as a wrong one
    // does.
    EXPECT_EQ(config.at("productName"), "Quillmarsh Launcher");
    EXPECT_FALSE(config.at("identifier").get<std::string>().empty());
}

}  // namespace
