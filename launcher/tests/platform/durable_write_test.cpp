#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/durable_write.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(DurableWrite, TmpPathReplacesTheExtension) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/d/settings.json", "/d/settings.tmp"},
        {"/d/installed.json", "/d/installed.tmp"},
        {"/d/archive.tar.gz", "/d/archive.tar.tmp"},
        {"/d/noext", "/d/noext.tmp"},
        {"/d/.hidden", "/d/.hidden.tmp"},  // a leading dot is no extension
    };
    for (const auto& c : cases) EXPECT_EQ(tmp_path(c.in), std::filesystem::path(c.out)) << c.in;
}

using DurableWriteTest = testing::TempFolderTest;

// Parts of the given lengths, cut from the text in order.
TextParts parts_of(std::string text, std::vector<std::size_t> lengths) {
    return [text = std::move(text), lengths = std::move(lengths), at = std::size_t{0}, next = std::size_t{0}](
               std::string& out) mutable {
        const std::size_t length = next < lengths.size() ? lengths[next++] : text.size() - at;
        out.append(text, at, length);
        at += length;
        return at < text.size();
    };
}

// Text written part by part ends up as a whole write leaves it: the same bytes keep the file
// in place, anything else replaces it, and no temporary file is left either way.
TEST_F(DurableWriteTest, TextInPartsReplacesTheFileOnlyWhenItDiffers) {
    const auto target = dir / "manifest.json";
    const auto inode = [&] {
        struct stat st;
        return ::lstat(target.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const std::string text = "{\n  \"files\": [1, 2, 3]\n}";
    const struct {
        std::string before;  // "" for no file
        std::vector<std::size_t> lengths;
        bool replaced;
        const char* why;
    } cases[] = {
        {"", {3, 0, 5}, true, "a new file, an empty part among the others"},
        {text, {3, 7}, false, "the same bytes, in other parts than before"},
        {text + "\n", {text.size()}, true, "the file holds more"},
        {text.substr(0, 10), {4}, true, "the file holds less"},
        {"{\n  \"files\": [1, 2, 4]\n}", {1, 1, 1}, true, "one byte differs near the end"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(target);
        if (!c.before.empty()) testing::write_file(target, c.before);
        testing::write_file(dir / "manifest.tmp", "left by an interrupted write");
        const auto was = inode();
        ASSERT_TRUE(write_parts_atomic(target, parts_of(text, c.lengths)).ok()) << c.why;
        EXPECT_EQ(testing::read_file(target), text) << c.why;
        EXPECT_EQ(inode() != was, c.replaced) << c.why;
        EXPECT_FALSE(std::filesystem::exists(dir / "manifest.tmp")) << c.why;
    }
}

}  // namespace
}  // namespace qm
