// The files a previous release listed below a folder, found in its sorted paths.
#include "sync/listed_paths.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qm::sync {
namespace {

// Only the paths matter here, so every entry gets size 1 and the same checksum.
ManifestFiles listed(const std::vector<std::string>& paths) {
    const std::string sum(64, 'a');
    ManifestFiles files;
    for (const auto& path : paths) files.push_back({path, 1, sum});
    return files;
}

TEST(ListedPathsTest, BelowAFolderFindsExactlyItsFiles) {
    const ManifestFiles files = listed({"b/c", "B/D/e", "b", "b.txt", "b0/x", "b-/x", "bb/x", "a/b/c", "b/\xc3\xa9"});
    const ListedPaths paths(files);
    struct Row {
        const char* why;
        std::string folder;
        std::vector<std::string> below;  // the listed paths, as listed
    };
    // In byte order '-' and '.' come just before '/', and '0' just after it, so "b-/x" and "b.txt"
    // sort ahead of "b/c" and "b0/x" follows the files of "b". A search with a wrong bound would
    // pick up one of them. "b" is also listed as a file itself and must not count as below itself.
    const std::vector<Row> rows = {
        {"its files at any depth, letter case folded", "b", {"b/c", "B/D/e", "b/\xc3\xa9"}},
        {"a deeper folder", "b/d", {"B/D/e"}},
        {"names that only begin like the folder are not below it", "bb", {"bb/x"}},
        {"the byte after '/' is no boundary", "b0", {"b0/x"}},
        {"a folder that only ends like another", "c", {}},
        {"a file is no folder", "b.txt", {}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> found;
        // The index leads back to the entry in `files`, which gives the listed spelling: "B/D/e",
        // not "b/d/e".
        for (const auto& entry : paths.below(row.folder)) found.push_back(std::string(files[entry.index].path));
        std::sort(found.begin(), found.end());
        auto expected = row.below;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << row.why;
    }
    EXPECT_TRUE(paths.contains("b/d/e"));
    EXPECT_TRUE(paths.contains("b"));
    EXPECT_FALSE(paths.contains("B/D/e")) << "looked up in lowercase";
    EXPECT_FALSE(paths.contains("b/d"));
}

}  // namespace
}  // namespace qm::sync
