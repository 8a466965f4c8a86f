// How one file arrives under each way a server can answer: the attempts, the requests with
// their Range, the partial file left behind and the sentence the user reads.
#include <gtest/gtest.h>

#include "sync_harness.h"
#include "support/watchdog.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

// A round million keeps the table's numbers readable: a body that ends 10 bytes short has to be
// resumed at 999990.
constexpr std::uint64_t kSize = 1'000'000;

// What lies in the staging folder before the sync starts. Whole and WholeWrong are both exactly
// kSize long, so only the checksum can tell them apart; TooLong is ten bytes over and can be
// refused by its length alone.
enum class Part { None, Prefix, Whole, WholeWrong, TooLong };
enum class PartAfter { Absent, Kept };

struct Row {
    const char* name;
    Part part = Part::None;
    std::vector<json> faults{};
    std::vector<json> behaviours{};
    std::string message{};  // "" for done; else the final error message (a prefix, when it ends with '*')
    std::optional<std::string> code{};
    // Compared as a whole list, so count and order matter too: an empty list asserts that no
    // request was made, while {""} asserts one request without a Range.
    std::vector<std::string> ranges{};  // Range of each file request; "" for none
    std::vector<int> waits{};           // seconds asked of the sleeper
    PartAfter part_after = PartAfter::Absent;
    std::uint64_t kept_bytes = 0;  // the partial file's length when it is kept
};

// gtest finds this overload by argument-dependent lookup and prints the row's name in place of the
// raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class DownloadBehaviour : public SyncTest, public ::testing::WithParamInterface<Row> {};

TEST_P(DownloadBehaviour, EndsAsTheServerDecides) {
    const Row& row = GetParam();
    Watchdog watchdog(row.name);
    // This first publish is needed for its manifest: the checksum in it names the partial file,
    // which has to be in place before the sync.
    const auto manifest = publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "f.bin"},
                                   {"files", {{{"path", "data/f.bin"}, {"size", kSize}, {"seed", 4}}}}});
    const auto sha = manifest["files"][0]["sha256"].get<std::string>();
    const auto part = staging("quill-test") / (sha + ".part");

    // The right bytes come from the studio itself, so a partial file holds a true prefix.
    std::string whole;
    {
        // The same size and seed under another game id yield the same bytes, which the checksum
        // comparison below confirms before a row relies on them.
        publish({{"gameId", "bytes-src"}, {"version", "1"}, {"files", {{{"path", "f"}, {"size", kSize}, {"seed", 4}}}}});
        ASSERT_EQ(sync("bytes-src")["phase"], "done");
        whole = read_all(game_dir("bytes-src") / "f");
        ASSERT_EQ(sha256_hex(whole), sha);
        ASSERT_TRUE(studio->reset().ok());
        // Published again after the reset with the same size and seed, so the checksum and the
        // partial path taken above still belong to this release.
        publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "f.bin"},
                 {"files", {{{"path", "data/f.bin"}, {"size", kSize}, {"seed", 4}}}}});
    }
    // Prefix leaves 1000 true bytes, hence the "bytes=1000-" in the rows that use it.
    switch (row.part) {
        case Part::None: break;
        case Part::Prefix: write_all(part, whole.substr(0, 1000)); break;
        case Part::Whole: write_all(part, whole); break;
        case Part::WholeWrong: write_all(part, std::string(kSize, 'x')); break;
        case Part::TooLong: write_all(part, whole + "0123456789"); break;
    }
    // Installed after the bytes-src download and the reset, so they meet only the sync under test.
    for (const auto& f : row.faults) fault(f);
    for (const auto& b : row.behaviours) file_behaviour(b);

    const auto last = sync("quill-test");
    const auto context = last.dump() + "\n" + log_text();
    if (row.message.empty()) {
        ASSERT_EQ(last["phase"], "done") << context;
        EXPECT_EQ(read_all(game_dir("quill-test") / "data/f.bin"), whole) << context;
    } else {
        ASSERT_EQ(last["phase"], "error") << context;
        // A trailing '*' leaves the end of the message open, for text that the row does not pin
        // down. rfind with position 0 can match only at the start, so a result of 0 means "begins
        // with".
        if (row.message.back() == '*')
            EXPECT_EQ(last["message"].get<std::string>().rfind(row.message.substr(0, row.message.size() - 1), 0), 0u)
                << context;
        else
            EXPECT_EQ(last["message"], row.message) << context;
        // A null code becomes an empty optional, so a row that names no code also asserts that
        // none was sent.
        EXPECT_EQ(last["code"].is_null() ? std::optional<std::string>{} : last["code"].get<std::string>(), row.code)
            << context;
    }

    std::vector<std::string> ranges;
    // A missing header is recorded as "", which keeps one entry per request and lets a fresh start
    // be told from a resume.
    for (const auto& entry : requests("/files/quill-test/"))
        ranges.push_back(entry["headers"].contains("range") ? entry["headers"]["range"].get<std::string>() : "");
    EXPECT_EQ(ranges, row.ranges) << context;
    std::vector<int> waited;
    // Integer division drops the remainder: a count of 1000 and one of 1999 both read as 1.
    for (auto w : waits) waited.push_back(static_cast<int>(w.count() / 1000));
    EXPECT_EQ(waited, row.waits) << context;
    if (row.part_after == PartAfter::Absent) {
        EXPECT_FALSE(std::filesystem::exists(part)) << context;
    } else {
        // Must be an ASSERT: file_size throws when the file is missing, which would hide the
        // context printed here.
        ASSERT_TRUE(std::filesystem::exists(part)) << context;
        EXPECT_EQ(std::filesystem::file_size(part), row.kept_bytes) << context;
    }
}

// The pattern covers only this game's file requests, so the manifest is still answered normally.
// With the default of one time, the request after the fault gets the server's usual answer.
json status_fault(int status, std::string body = "", int times = 1) {
    return {{"path", "/files/quill-test/*"}, {"kind", "status"}, {"status", status}, {"body", body}, {"times", times}};
}

// Designated initializers have to follow the order of Row's fields. A download that uses up its
// attempts shows four requests but three waits, 1, 2 and 3 seconds, as nothing is waited for after
// the last. In DroppedInMidBodyFourTimes each attempt adds 100 bytes, so the ranges start at 0,
// 100, 200 and 300 and 400 bytes are kept. WholeWrong costs one wait without a request before it:
// the failed checksum counts as an attempt.
const Row kRows[] = {
    {.name = "PartialFileResumesWith206",
     .part = Part::Prefix,
     .ranges = {"bytes=1000-"}},
    {.name = "ServerSendsWholeFileOnResume",
     .part = Part::Prefix,
     .behaviours = {{{"kind", "ignore-range"}}},
     .ranges = {"bytes=1000-"}},
    {.name = "Answer416RemovesPartAndStartsOver",
     .part = Part::Prefix,
     .faults = {status_fault(416)},
     .ranges = {"bytes=1000-", ""},
     .waits = {1}},
    {.name = "TooLongFailsFourTimes",
     .behaviours = {{{"kind", "too-long"}, {"times", 4}}},
     .message = "Could not download \"data/f.bin\": the server sent more data than expected",
     .ranges = {"", "", "", ""},
     .waits = {1, 2, 3}},
    {.name = "HonestButShortResumesFromWhatCame",
     .behaviours = {{{"kind", "short"}, {"bytes", 10}}},
     .ranges = {"", "bytes=999990-"},
     .waits = {1}},
    {.name = "DroppedInMidBodyFourTimes",
     .faults = {{{"path", "/files/quill-test/*"}, {"kind", "drop"}, {"at", "body"}, {"afterBytes", 100}, {"times", 4}}},
     .message = "Could not download \"data/f.bin\": connection lost: *",
     .ranges = {"", "bytes=100-", "bytes=200-", "bytes=300-"},
     .waits = {1, 2, 3},
     .part_after = PartAfter::Kept,
     .kept_bytes = 400},
    {.name = "DroppedBeforeAnyAnswerFourTimesIsFourRequests",
     .faults = {{{"path", "/files/quill-test/*"}, {"kind", "drop"}, {"at", "headers"}, {"times", 4}}},
     .message = "Could not download \"data/f.bin\": network error: *",
     .ranges = {"", "", "", ""},
     .waits = {1, 2, 3}},
    {.name = "WrongBytesFailFourTimes",
     .faults = {{{"path", "/files/quill-test/*"}, {"kind", "corrupt"}, {"offset", 5}, {"times", 4}}},
     .message = "Could not download \"data/f.bin\": the downloaded data did not match its checksum",
     .ranges = {"", "", "", ""},
     .waits = {1, 2, 3}},
    {.name = "PartLongerThanFileIsRemovedFirst",
     .part = Part::TooLong,
     .ranges = {""}},
    {.name = "PartAsLongAsFileNeedsNoRequest",
     .part = Part::Whole,
     .ranges = {}},
    {.name = "PartAsLongAsFileWithWrongBytesStartsOver",
     .part = Part::WholeWrong,
     .ranges = {""},
     .waits = {1}},
    {.name = "Unauthorized",
     .part = Part::Prefix,
     .faults = {status_fault(401)},
     .message = "Your session has ended. Sign in again to download.",
     .code = "signed_out",
     .ranges = {"bytes=1000-"},
     .part_after = PartAfter::Kept,
     .kept_bytes = 1000},
    {.name = "ForbiddenNotOwned",
     .faults = {status_fault(403, R"({"error":"not_owned"})")},
     .message = "You don't own this game yet. Buy it to download it.",
     .code = "not_owned",
     .ranges = {""}},
    {.name = "ForbiddenWithoutQuotedNotOwned",
     .faults = {status_fault(403, R"({"error":not_owned})")},
     .message = "Your session has ended. Sign in again to download.",
     .code = "signed_out",
     .ranges = {""}},
    {.name = "ServerErrorFourTimesReportsTheFourthReason",
     .faults = {status_fault(500, "", 3), status_fault(503)},
     .message = "Could not download \"data/f.bin\": the server answered 503 Service Unavailable",
     .ranges = {"", "", "", ""},
     .waits = {1, 2, 3}},
};

// gtest builds test names from these, so each row's name must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Rows, DownloadBehaviour, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, ZeroSizeFileIsRequestedWithoutRange) {
    Watchdog watchdog("ZeroSizeFileIsRequestedWithoutRange");
    publish({{"gameId", "quill-test"}, {"version", "1.0"}, {"executable", "empty"},
             {"files", {{{"path", "empty"}, {"text", ""}}}}});
    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump();
    const auto files = requests("/files/");
    // An empty file is still fetched, exactly once; it is not simply created on the spot.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0]["headers"].contains("range"));
    EXPECT_EQ(std::filesystem::file_size(game_dir("quill-test") / "empty"), 0u);
}

}  // namespace
}  // namespace qm::sync::testing
