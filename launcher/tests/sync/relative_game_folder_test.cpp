// A game folder that is not a full path would be taken from wherever the launcher happens to
// run: no sync writes there, and no cancel clears anything there.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/watchdog.h"
#include "sync_harness.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

// The test runs from a working folder of its own and goes back when it ends.
class InWorkingFolder {
public:
    // The old folder is saved in the initialiser, before the body changes it. The new one has to
    // exist first, since current_path throws for a missing folder.
    explicit InWorkingFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    // The working folder belongs to the whole process, so leaving it changed would move the tests
    // that follow.
    ~InWorkingFolder() { std::filesystem::current_path(before_); }
    // A copy would put the old folder back a second time, perhaps while another guard is in force.
    InWorkingFolder(const InWorkingFolder&) = delete;
    InWorkingFolder& operator=(const InWorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

struct Relative {
    const char* why;
    std::string record;       // the installed record's installPath; "" for no record
    std::string install_dir;  // the settings' installDir; "" to keep the test's full one
    std::string named;        // the game folder the sentence names
};

// The last two rows name the same place by different roads: a record's installPath is used as it
// stands, while the settings' folder gets the game id appended, so games becomes games/quill-test.
const Relative kRelative[] = {
    {"an installed record at the working folder itself", ".", "", "."},
    {"an installed record below the working folder", "games/quill-test", "", "games/quill-test"},
    {"an install folder in the settings that is not a full path", "", "games", "games/quill-test"},
};

class RelativeGameFolder : public SyncTest {
protected:
    // Sets both sources anew for each row, so nothing of the row before stays: no record means an
    // empty list, and no install_dir brings back the full path.
    void use(const Relative& row) {
        app->installed_games.with([&](InstalledGames& games) {
            games.clear();
            if (!row.record.empty())
                games["quill-test"] = InstalledGame{"quill-test", "Quill", "1.0", "bin/run", row.record, 4, 1};
        });
        app->settings.with([&](Settings& s) { s.install_dir = row.install_dir.empty() ? install_dir.string() : row.install_dir; });
    }
};

TEST_F(RelativeGameFolder, ASyncIsRefusedBeforeAnythingIsWritten) {
    publish({{"gameId", "quill-test"},
             {"version", "1.0"},
             {"executable", "bin/run"},
             {"files", json::array({{{"path", "bin/run"}, {"text", "r"}}, {{"path", "data/a.pak"}, {"text", "pak"}}})}});
    const auto working = root / "working";
    InWorkingFolder in(working);
    for (const auto& row : kRelative) {
        for (const bool verify : {false, true}) {
            SCOPED_TRACE(std::string(row.why) + (verify ? ", a repair" : ", an install or update"));
            Watchdog watchdog(row.why);
            use(row);
            events.clear();
            const auto last = sync("quill-test", verify);
            EXPECT_EQ(last["phase"], "error");
            EXPECT_EQ(last["message"], "Cannot create \"" + row.named + "\": the path is not a full folder path");
            EXPECT_TRUE(std::filesystem::is_empty(working)) << "written into the working folder";
            // Clears what a failed pass may have left, so that the next pass is judged on its own
            // writes.
            for (const auto& entry : std::filesystem::directory_iterator(working)) std::filesystem::remove_all(entry);
        }
    }
    EXPECT_TRUE(requests("/files/").empty()) << log_text();
}

TEST_F(RelativeGameFolder, ACancelClearsNothingThere) {
    const auto working = root / "working";
    InWorkingFolder in(working);
    // The first file lies where the row with a lone dot would lead, the second where the other two
    // would. Both are written again for each row, and both must stay.
    const std::filesystem::path kept[] = {working / ".qvx" / "staging" / "mine.part",
                                          working / "games" / "quill-test" / ".qvx" / "staging" / "mine.part"};
    for (const auto& row : kRelative) {
        SCOPED_TRACE(row.why);
        for (const auto& file : kept) write_all(file, "the user's");
        use(row);
        events.clear();
        EXPECT_TRUE(commands.cancel_sync(app, emit, "quill-test").ok());
        for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
        // No sync was started in this test, so the one event is the cancel's own; clearing events
        // per row keeps the count at one.
        EXPECT_EQ(events.all().size(), 1u) << "the cancel is still reported";
    }
}

}  // namespace
}  // namespace qm::sync::testing
