/*
 * Writes small files into a temporary folder, hands their paths to machine_id and compares the
 * identifier that comes back. Files that differ in letter case or in the white space around the
 * text have to give the same identifier. The list of paths is tried in order, and when no entry
 * holds a usable id the call has to fail.
 */
#include <vector>

#include "app/commands/machine_id.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// SHA-256 of the launcher's prefix followed by "0123456789abcdef0123456789abcdef".
constexpr const char* kFixtureId = "bdc3108b9ba64460dc7c1ff4ce4b7f61fbc4612f3c641f6bd7d1303236ca33e3";

class MachineId : public testing::TempFolderTest {};

TEST_F(MachineId, FixedFileGivesFixedIdentifierAfterTrimmingAndLowerCase) {
    // The Unicode row splits its literal because a hex escape takes in every hex digit after it,
    // so \x80 would swallow the start of the id. The NUL row passes the length 34, 32 digits plus
    // two NULs, since the constructor without a length stops at the first NUL.
    const struct {
        std::string content;
        const char* why;
    } cases[] = {
        {"0123456789abcdef0123456789abcdef\n", "as systemd writes it"},
        {"0123456789abcdef0123456789abcdef", "no line break"},
        {"  0123456789ABCDEF0123456789ABCDEF \t\n", "white space around, upper case"},
        {"\xE3\x80\x80" "0123456789abcdef0123456789abcdef" "\xC2\xA0", "Unicode white space"},
        {std::string("0123456789abcdef0123456789abcdef\0\0", 34), "trailing NULs"},
    };
    for (const auto& c : cases) {
        testing::write_file(dir / "machine-id", c.content);
        const std::vector<std::filesystem::path> files{dir / "machine-id"};
        auto id = machine_id(files);
        ASSERT_TRUE(id.ok()) << c.why << ": " << id.error().message;
        EXPECT_EQ(id.value(), kFixtureId) << c.why;
    }
}

// Ä lies outside ASCII, so lowering only A to Z would leave the two texts, and so their
// identifiers, different.
TEST_F(MachineId, UnicodeLetterCaseIsFolded) {
    testing::write_file(dir / "upper", "ÄBC");
    testing::write_file(dir / "lower", "äbc");
    auto upper = machine_id(std::vector<std::filesystem::path>{dir / "upper"});
    auto lower = machine_id(std::vector<std::filesystem::path>{dir / "lower"});
    ASSERT_TRUE(upper.ok() && lower.ok());
    EXPECT_EQ(upper.value(), lower.value());
}

TEST_F(MachineId, FallsBackToTheSecondFileAndFailsWithoutAUsableId) {
    testing::write_file(dir / "dbus", "0123456789abcdef0123456789abcdef\n");
    // The first path is never created, so the answer can only come from the second.
    auto second = machine_id(std::vector<std::filesystem::path>{dir / "missing", dir / "dbus"});
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(second.value(), kFixtureId);

    testing::write_file(dir / "empty", "");
    testing::write_file(dir / "blank", " \n\t");
    testing::write_file(dir / "huge", std::string(100'000, 'a'));
    std::filesystem::create_directories(dir / "folder");
    const struct {
        std::vector<std::filesystem::path> files;
        const char* why;
    } failing[] = {
        {{dir / "missing", dir / "also-missing"}, "no file"},
        {{dir / "empty"}, "an empty id must not give every such computer one identifier"},
        {{dir / "blank"}, "white space only"},
        {{dir / "huge"}, "no id is that long"},
        {{dir / "folder"}, "a folder"},
    };
    for (const auto& c : failing) EXPECT_FALSE(machine_id(c.files).ok()) << c.why;
}

}  // namespace
}  // namespace qm
