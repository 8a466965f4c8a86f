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

// A program written whole: the asked permissions exactly (no umask), and a file in place that
// holds the bytes without them is written again.
TEST_F(DurableWriteTest, AskedPermissionsAreTheWholeFilesAndDecideWhetherItIsKept) {
    const auto target = dir / "launcher";
    const auto stat_of = [&] {
        struct stat st {};
        EXPECT_EQ(::lstat(target.c_str(), &st), 0);
        return st;
    };
    const std::string bytes = std::string("\x7f" "ELF\0\1", 6) + std::string(70'000, 'x');
    const WriteOptions program{.perms = std::filesystem::perms(0750)};
    const struct {
        std::string before;  // "" for no file
        mode_t before_mode;
        const char* leftover;  // a temporary file an interrupted write left, or nullptr
        bool replaced;
        const char* why;
    } cases[] = {
        {"", 0, nullptr, true, "a new program"},
        {bytes, 0750, nullptr, false, "the same bytes with the same permissions are kept"},
        {bytes, 0644, nullptr, true, "the same bytes without the execute bits are written again"},
        {"old", 0750, "half a program", true, "a temporary file that an interrupted write left is written over"},
    };
    const mode_t umask_was = ::umask(077);  // the asked permissions hold whatever the umask
    for (const auto& c : cases) {
        std::filesystem::remove(target);
        if (!c.before.empty()) {
            testing::write_file(target, c.before);
            ASSERT_EQ(::chmod(target.c_str(), c.before_mode), 0);
        }
        if (c.leftover) {
            testing::write_file(dir / "launcher.tmp", c.leftover);
            ASSERT_EQ(::chmod((dir / "launcher.tmp").c_str(), 0777), 0);
        }
        const auto was = c.before.empty() ? 0 : stat_of().st_ino;
        const auto written = write_text_atomic(target, bytes, program);
        ASSERT_TRUE(written.ok()) << c.why << ": " << written.error().message;
        EXPECT_EQ(testing::read_file(target), bytes) << c.why;
        EXPECT_EQ(stat_of().st_mode & 07777, 0750u) << c.why;
        EXPECT_EQ(stat_of().st_ino != was, c.replaced) << c.why;
        EXPECT_FALSE(std::filesystem::exists(dir / "launcher.tmp")) << c.why;
    }
    ::umask(umask_was);
}

// A write that fails leaves the target as it was; its temporary file stays only where the
// caller keeps it, and something else in that name is never removed.
TEST_F(DurableWriteTest, AFailedWriteRemovesItsTemporaryFileOnlyWhenAsked) {
    const struct {
        const char* in_the_way;  // the folder that makes the write fail
        Leftover on_failure;
        bool temporary_stays;
        const char* why;
    } cases[] = {
        {"target", Leftover::Keep, true, "a state file's failed write leaves its temporary file"},
        {"target", Leftover::Remove, false, "a program's failed write leaves nothing beside the target"},
        {"target.tmp", Leftover::Remove, true, "a folder in the temporary file's place is not the write's"},
    };
    for (const auto& c : cases) {
        const auto target = dir / "target";
        std::filesystem::remove_all(target);
        std::filesystem::remove_all(dir / "target.tmp");
        std::filesystem::create_directories(dir / c.in_the_way / "inside");
        const WriteOptions options{.perms = std::filesystem::perms(0755), .on_failure = c.on_failure};
        EXPECT_FALSE(write_text_atomic(target, "new bytes", options).ok()) << c.why;
        EXPECT_EQ(std::filesystem::exists(dir / "target.tmp"), c.temporary_stays) << c.why;
        EXPECT_TRUE(std::filesystem::exists(dir / c.in_the_way / "inside")) << c.why << ": what was there stays";
    }
}

}  // namespace
}  // namespace qm
