/*
 * Checks how byte counts and sync outcomes are worded and how sizes are added, each with a table
 * of inputs and exact results. The sentences for updates contain byte counts in the form size_text
 * gives, so a change of rounding or units can show in both tables. add_saturating is tested apart
 * from them, on sums near the 64-bit limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "sync/byte_count.h"
#include "sync/size_text.h"
#include "sync/success_sentence.h"

namespace qm::sync {
namespace {

constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();

TEST(SizeText, StepsBy1024WithOneDecimalAndTiesToEven) {
    // The unit is settled before rounding: 1048575 / 1024 is about 1023.999, below the next step,
    // so it stays KB and prints as 1024.0. Division stops at TB, where 2^64 - 1 over 2^40 rounds
    // to 16777216.0. Quarters such as 1280 / 1024 = 1.25 are exact in binary, so they are true
    // ties.
    const struct {
        std::uint64_t bytes;
        const char* text;
        const char* why;
    } cases[] = {
        {0, "0 B", "nothing"},
        {1023, "1023 B", "bytes below 1024 stay whole"},
        {1024, "1.0 KB", "the first step"},
        {1536, "1.5 KB", "a half"},
        {1280, "1.2 KB", "1.25 is an exact tie: to the even digit, down"},
        {1792, "1.8 KB", "1.75 is an exact tie: to the even digit, up"},
        {2304, "2.2 KB", "2.25 ties down"},
        {1331, "1.3 KB", "1.2998 is no tie"},
        {1048575, "1024.0 KB", "the step is judged before rounding"},
        {1048576, "1.0 MB", "the second step"},
        {1310720, "1.2 MB", "1.25 MB ties down"},
        {2147483648, "2.0 GB", "two gigabytes"},
        {1099511627776, "1.0 TB", "the last unit"},
        {1ull << 50, "1024.0 TB", "TB is the last unit: four divisions at most"},
        {kMax, "16777216.0 TB", "the largest count"},
    };
    for (const auto& c : cases) EXPECT_EQ(size_text(c.bytes), c.text) << c.why;
}

TEST(SuccessSentence, NamesTheOutcomeAndCountsFiles) {
    // A count of one takes the singular, zero the plural. Updated gives version, files and bytes,
    // while Repaired leaves the bytes out.
    const struct {
        SyncOutcome outcome;
        const char* sentence;
        const char* why;
    } cases[] = {
        {{OutcomeKind::Installed, "1.2", 5, 10}, "Moss is installed. Ready to play.", "installed"},
        {{OutcomeKind::Updated, "1.3", 1, 1536}, "Moss is updated to 1.3 (1 changed file, 1.5 KB).", "one file"},
        {{OutcomeKind::Updated, "1.3", 0, 0}, "Moss is updated to 1.3 (0 changed files, 0 B).", "no file is plural"},
        {{OutcomeKind::Updated, "1.3", 2, 2147483648}, "Moss is updated to 1.3 (2 changed files, 2.0 GB).", "two"},
        {{OutcomeKind::Verified, "1.2", 0, 0}, "Moss: every file checked and correct.", "verified"},
        {{OutcomeKind::Repaired, "1.2", 1, 4}, "Moss: 1 damaged or missing file restored.", "repaired, one"},
        {{OutcomeKind::Repaired, "1.2", 0, 0}, "Moss: 0 damaged or missing files restored.", "repaired, none"},
    };
    for (const auto& c : cases) EXPECT_EQ(success_sentence("Moss", c.outcome), c.sentence) << c.why;
}

TEST(ByteCount, SumsSaturateInsteadOfWrapping) {
    // Without the cap, kMax - 1 + 2 would wrap to 0 and kMax + kMax to kMax - 1.
    const struct {
        std::uint64_t a, b, sum;
        const char* why;
    } cases[] = {
        {1, 2, 3, "ordinary"},
        {kMax - 1, 1, kMax, "reaches the largest count exactly"},
        {kMax - 1, 2, kMax, "one past it stops there"},
        {kMax, kMax, kMax, "two huge sizes"},
        {0, kMax, kMax, "nothing added to the largest"},
    };
    for (const auto& c : cases) EXPECT_EQ(add_saturating(c.a, c.b), c.sum) << c.why;
}

}  // namespace
}  // namespace qm::sync
