/*
 * Pins down the exact text the JSON writer makes and what happens when that text is put on disk
 * and read back. The text tests compare `json::pretty` with literal bytes and with the library's
 * own `dump`, so a change of spacing, escaping or number format shows at once. The file tests work
 * in the fixture's `dir`: they write through `write_json_atomic` or `write_text_atomic`, then look
 * at the bytes, the inode and the `.tmp` neighbour. `read_text_file` is tried with a byte limit,
 * on ordinary files and on ones whose stated length can't be relied on.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/installed_game.h"
#include "core/json/json_writer.h"
#include "core/settings.h"
#include "core/state_files.h"
#include "platform/durable_write.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(JsonWriter, SettingsBytesAreExact) {
    Settings s{"https://api.example.test", "/home/you/Quillmarsh Games", false};
    EXPECT_EQ(json::pretty(to_json(s)),
              "{\n"
              "  \"serverUrl\": \"https://api.example.test\",\n"
              "  \"installDir\": \"/home/you/Quillmarsh Games\",\n"
              "  \"autoUpdate\": false\n"
              "}");
}

TEST(JsonWriter, InstalledBytesAreExactAndSurviveARead) {
    InstalledGames games;
    // The title holds a quote, a backslash and a control byte, which each need an escape. The size
    // is 2^64 - 1: it fits neither a signed 64-bit integer nor a double exactly, so a writer or
    // reader going through either would change its digits.
    games["moss"] = {"moss", "The \"Moss\" \\ Tale\x01", "1.2.0", "bin/moss", "/games/moss", 18446744073709551615ull, 1700000000};
    const std::string text = json::pretty(to_json(games));
    EXPECT_EQ(text,
              "{\n"
              "  \"moss\": {\n"
              "    \"gameId\": \"moss\",\n"
              "    \"title\": \"The \\\"Moss\\\" \\\\ Tale\\u0001\",\n"
              "    \"version\": \"1.2.0\",\n"
              "    \"executable\": \"bin/moss\",\n"
              "    \"installPath\": \"/games/moss\",\n"
              "    \"sizeBytes\": 18446744073709551615,\n"
              "    \"installedAt\": 1700000000\n"
              "  }\n"
              "}");
    auto back = parse_installed_games(text);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back.value(), games);
}

TEST(JsonWriter, EmptyRegistryIsTwoCharacters) { EXPECT_EQ(json::pretty(to_json(InstalledGames{})), "{}"); }

TEST(JsonWriter, PrettyTextIsTheLibrarysOwnForEveryKindOfValue) {
    using Json = nlohmann::ordered_json;
    // Strings with quotes, control bytes and broken UTF-8, the two ends of the 64-bit integer
    // range, and empty containers at several depths. The lowest integer is spelled as a
    // subtraction because 9223372036854775808 alone does not fit a `long long`. The text with a
    // NUL passes its length 3, or it would end after `a`.
    const Json values[] = {
        Json::object(),
        Json::array(),
        Json(nullptr),
        Json("plain"),
        Json(std::string("q\"b\\s/\x01\x1F\x7F\n\tcaf\xC3\xA9 \xE6\x97\xA5")),
        Json(std::string("bad \xC3\x28 \xFF utf-8 \xE6\x97")),
        Json(std::string("a\0b", 3)),
        Json(18446744073709551615ull),
        Json(-9223372036854775807ll - 1),
        Json(0),
        Json(1.5),
        Json(-0.0),
        Json(1e300),
        Json(true),
        Json::parse(R"({"k\"ey":{"a":[1,[],{},[[2,{"b":null}]],"x"],"e":{}},"n":false,"z":-3})"),
        Json::parse(R"([[[]],[{}],0.25,"s"])"),
        Json::binary({1, 2, 3}),
        Json::parse(R"({"b":1})"),
    };
    for (const auto& value : values) {
        EXPECT_EQ(json::pretty(value), value.dump(2, ' ', false, Json::error_handler_t::replace)) << value.type_name();
        // The same value again as a member and twice as an array element, where indentation and
        // commas depend on the depth around it.
        EXPECT_EQ(json::pretty(Json{{"in", value}, {"list", Json::array({value, value})}}),
                  Json({{"in", value}, {"list", Json::array({value, value})}})
                      .dump(2, ' ', false, Json::error_handler_t::replace))
            << "nested " << value.type_name();
    }
}

using JsonFileTest = testing::TempFolderTest;

TEST_F(JsonFileTest, WritesThroughTmpAndCreatesFolders) {
    const auto target = dir / "a" / "b" / "settings.json";
    // Neither `a` nor `b` is created here, so the write has to make both folders itself.
    ASSERT_TRUE(json::write_json_atomic(target, to_json(Settings{"s", "/g", true})).ok());
    EXPECT_EQ(testing::read_file(target), json::pretty(to_json(Settings{"s", "/g", true})));
    EXPECT_FALSE(std::filesystem::exists(dir / "a" / "b" / "settings.tmp"));
}

TEST_F(JsonFileTest, FailureAnswersTheSystemTextAndKeepsTheOldFile) {
    const auto target = dir / "settings.json";
    ASSERT_TRUE(json::write_json_atomic(target, to_json(Settings{"old", "/g", true})).ok());
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directory(dir / "settings.tmp");
    // With something inside, the folder can't be cleared away by a plain remove, as a leftover
    // temporary file could.
    std::filesystem::create_directory(dir / "settings.tmp" / "x");
    auto failed = json::write_json_atomic(target, to_json(Settings{"new", "/g", true}));
    ASSERT_FALSE(failed.ok());
    // This is the system's text for EISDIR, compared whole: a path or prefix added to the message
    // would fail here.
    EXPECT_EQ(failed.error().message, "Is a directory");
    EXPECT_NE(testing::read_file(target).find("old"), std::string::npos);
}

TEST_F(JsonFileTest, SameBytesLeaveTheFileInPlaceAndOtherBytesReplaceIt) {
    const auto target = dir / "settings.json";
    const auto value = to_json(Settings{"s", "/g", true});
    ASSERT_TRUE(json::write_json_atomic(target, value).ok());
    // `lstat` does not follow links, so a link answers with its own inode. A file renamed over the
    // target brings a new inode, while one left alone keeps its number; that is how the test tells
    // a skipped write from a repeated one with equal bytes.
    const auto inode = [](const std::filesystem::path& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto first = inode(target);
    testing::write_file(dir / "settings.tmp", "left by an interrupted write");

    ASSERT_TRUE(json::write_json_atomic(target, value).ok());
    EXPECT_EQ(inode(target), first) << "the same bytes are not written again";
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.tmp")) << "as after a write, no temporary file is left";

    ASSERT_TRUE(write_text_atomic(target, json::pretty(to_json(Settings{"t", "/g", true}))).ok());
    // The old file still holds its inode while the new one is being made beside it, so the two
    // numbers can't be equal by reuse.
    EXPECT_NE(inode(target), first);
    EXPECT_EQ(testing::read_file(target), json::pretty(to_json(Settings{"t", "/g", true})));

    // A link to a file of the same bytes is replaced by a file, as any write replaces it.
    testing::write_file(dir / "elsewhere.json", json::pretty(value));
    // The name must be free first, since `create_symlink` fails on an existing path.
    std::filesystem::remove(target);
    std::filesystem::create_symlink(dir / "elsewhere.json", target);
    ASSERT_TRUE(json::write_json_atomic(target, value).ok());
    // `symlink_status` looks at the link itself; plain `status` would follow it and report a
    // regular file even if the link were still there.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
    EXPECT_EQ(testing::read_file(target), json::pretty(value));
}

TEST_F(JsonFileTest, ReadsWholeFilesOfAnyLength) {
    // Empty, a single byte, one below, at and one above 2^14, and a length of several times that.
    for (const std::size_t length : {0, 1, 16383, 16384, 16385, 100000}) {
        std::string text(length, 'x');
        // Every seventh byte gets a letter that depends on its place, such as `a` at 0, `h` at 7
        // and `c` at 28, so a block lost, repeated or out of order would not compare equal.
        for (std::size_t i = 0; i < length; i += 7) text[i] = static_cast<char>('a' + i % 26);
        testing::write_file(dir / "f", text);
        auto read = read_text_file(dir / "f", kStateFileLimit);
        ASSERT_TRUE(read.ok() && read->has_value()) << length;
        EXPECT_EQ(**read, text) << length;
    }
    auto missing = read_text_file(dir / "none", kStateFileLimit);
    // A missing file is no error: the result is ok and the optional inside it is empty. An empty
    // file, length 0 above, gives an optional holding an empty string.
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
    // A file whose length the system does not tell ahead.
    auto unsized = read_text_file("/proc/self/cmdline", kStateFileLimit);
    ASSERT_TRUE(unsized.ok() && unsized->has_value());
    EXPECT_EQ(**unsized, testing::read_file("/proc/self/cmdline"));
}

TEST_F(JsonFileTest, AFileOverTheLimitIsAnErrorWithoutBeingRead) {
    constexpr std::size_t kLimit = 20000;
    // `ftruncate` lengthens the new file without writing data, so 2^40 bytes are claimed with
    // hardly any disk used. The checks inside are `EXPECT_`, because `ASSERT_` can't be used in a
    // function that returns a value.
    const auto sparse = [&](std::uint64_t length) {
        const int fd = ::open((dir / "sparse").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(length)), 0) << "the file system takes no sparse file";
        ::close(fd);
        return dir / "sparse";
    };
    testing::write_file(dir / "at", std::string(kLimit, 'x'));
    testing::write_file(dir / "over", std::string(kLimit + 1, 'x'));
    const struct {
        std::filesystem::path file;
        bool ok;
        const char* why;
    } cases[] = {
        {dir / "at", true, "exactly the limit"},
        {dir / "over", false, "one byte more"},
        {sparse(std::uint64_t{1} << 40), false, "a sparse file claiming a terabyte: refused by its stated length"},
        {"/dev/zero", false, "a file without end and without a stated length: refused once past the limit"},
    };
    for (const auto& c : cases) {
        auto read = read_text_file(c.file, kLimit);
        ASSERT_EQ(read.ok(), c.ok) << c.why;
        if (c.ok) {
            EXPECT_EQ((*read)->size(), kLimit) << c.why;
        }
    }
}

TEST_F(JsonFileTest, RefusesAPathWithNul) {
    auto failed = json::write_json_atomic(dir / std::string("bad\0name.json", 14), nlohmann::ordered_json::object());
    ASSERT_FALSE(failed.ok());
    // A system call takes a path only up to its first NUL, so a write that let this name through
    // would have made a file called `bad`.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
}

}  // namespace
}  // namespace qm
