// The generator run on small dist folders made here.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, so a name such as "sub/page.html" works on a fresh
// temporary folder. Binary mode keeps the bytes as given, which matters where a test expects a
// fixed hash of them. The stream is a temporary, so the file is flushed and closed before the
// generator runs.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the generator through the shell and returns the status from std::system, where 0 means it
// ran and reported success. The single quotes let paths hold spaces, but a path with a single
// quote in it would end the quoting early. Error output is dropped because one test makes the
// generator fail on purpose.
int embed(const fs::path& dist, const fs::path& output) {
    const std::string command = std::string("'") + QM_EMBED_ASSETS + "' '" + dist.string() + "' '" +
                                output.string() + "' 2>/dev/null";
    return std::system(command.c_str());
}

// The keys in the order the generated table lists them.
std::vector<std::string> listed_paths(const std::string& source) {
    // Requiring asset_ and a number after the key keeps page rows such as {"/index.html", {}} out
    // of the result.
    static const std::regex entry(R"re(\n    \{"([^"]*)", asset_\d+\},)re");
    std::vector<std::string> paths;
    for (std::sregex_iterator it(source.begin(), source.end(), entry), end; it != end; ++it)
        paths.push_back((*it)[1]);
    return paths;
}

TEST(EmbedAssets, ListsFilesSortedByPathWhateverTheFolderOrder) {
    qm::testing::TempFolder dir;
    const fs::path dist = dir.path() / "dist";
    // Made in an order unlike the sorted one; ASCII puts capitals and "-" before lowercase.
    for (const char* name : {"z.js", "sub/page.html", "b.js", "a-b.js", "a.js", "Z.css", "index.html"})
        write(dist / name, name);
    ASSERT_EQ(embed(dist, dir.path() / "out.cpp"), 0);

    // "/a-b.js" comes before "/a.js" because they first differ at "-" (0x2D) against "." (0x2E).
    const std::vector<std::string> expected{"/Z.css", "/a-b.js", "/a.js", "/b.js", "/index.html",
                                            "/sub/page.html", "/z.js"};
    EXPECT_EQ(listed_paths(read(dir.path() / "out.cpp")), expected);
}

TEST(EmbedAssets, WritesTheSameSourceForTheSameFiles) {
    qm::testing::TempFolder dir;
    const fs::path dist = dir.path() / "dist";
    write(dist / "index.html", "<script src=/assets/m.js></script>");
    write(dist / "assets/m.js", "export {};\n");
    write(dist / "assets/n.js", "export const n = 1;\n");
    ASSERT_EQ(embed(dist, dir.path() / "first.cpp"), 0);
    // The second run writes to another name, so neither the output path nor the time of the run
    // may show in the source.
    ASSERT_EQ(embed(dist, dir.path() / "second.cpp"), 0);
    EXPECT_EQ(read(dir.path() / "first.cpp"), read(dir.path() / "second.cpp"));
}

TEST(EmbedAssets, HashesTheInlineScriptsOfEachPageUnderThatPage) {
    qm::testing::TempFolder dir;
    const fs::path dist = dir.path() / "dist";
    write(dist / "index.html", "<script type=module src=/assets/m.js></script>");
    write(dist / "help/index.html", "<body><script>alert('Hello, world.');</script></body>");
    write(dist / "assets/m.js", "");
    ASSERT_EQ(embed(dist, dir.path() / "out.cpp"), 0);
    const std::string source = read(dir.path() / "out.cpp");

    // Pages sort as "/help/index.html" < "/index.html"; only the first has an inline script.
    EXPECT_NE(source.find("constexpr std::string_view inline_hashes_0[] = {\n"
                          "    \"'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='\",\n};"),
              std::string::npos) << source;
    // The rows tie each page to its own array. A page without inline scripts gets {}, as C++ has
    // no arrays of length zero to point at.
    EXPECT_NE(source.find("    {\"/help/index.html\", inline_hashes_0},\n"
                          "    {\"/index.html\", {}},\n"),
              std::string::npos) << source;
    // The script list holds the external script (of the empty file), not the inline one.
    EXPECT_NE(source.find("constexpr std::string_view script_hashes[] = {\n"
                          "    \"'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='\",\n};"),
              std::string::npos) << source;
}

TEST(EmbedAssets, FailsWithoutFilesToEmbed) {
    qm::testing::TempFolder dir;
    fs::create_directories(dir.path() / "empty");
    EXPECT_NE(embed(dir.path() / "empty", dir.path() / "out.cpp"), 0) << "an empty dist: the web build did not run";
    EXPECT_NE(embed(dir.path() / "missing", dir.path() / "out.cpp"), 0) << "no dist at all";
    // Both runs name the same output, so one check covers both: a failed run must leave no source
    // that a build could go on to compile.
    EXPECT_FALSE(fs::exists(dir.path() / "out.cpp"));
}

}  // namespace
