/*
 * Pins down how parse_semver reads version text and how the parsed versions compare. Tables of
 * rows drive the tests: pairs in strict order, pairs that differ only in build metadata, and texts
 * that must be refused. Each row carries the rule it stands for, which is printed when the row
 * fails. A new rule needs just a new row.
 */
#include "shell/updater/semver.h"

#include <gtest/gtest.h>

namespace qm::shell {
namespace {

// The parsed form of lower must compare below that of higher; why appears in the failure message.
struct PrecedenceCase {
    const char* lower;
    const char* higher;
    const char* why;
};

// Each pair is strictly ordered; the test checks both directions and that neither is equal.
const PrecedenceCase kPrecedence[] = {
    {"0.6.0", "0.6.1", "patch counts"},
    {"0.6.9", "0.7.0", "minor outranks patch"},
    {"0.99.99", "1.0.0", "major outranks minor"},
    {"0.6.2", "0.6.10", "numbers compare as numbers, not as text"},
    {"0.7.0-beta", "0.7.0", "a pre-release ranks below its release"},
    {"1.0.0-alpha", "1.0.0-alpha.1", "a longer pre-release with the same start ranks higher"},
    {"1.0.0-alpha.1", "1.0.0-alpha.beta", "numeric identifiers rank below alphanumeric ones"},
    {"1.0.0-alpha.beta", "1.0.0-beta", "alphanumeric identifiers compare in ASCII order"},
    {"1.0.0-beta.2", "1.0.0-beta.11", "numeric identifiers compare as numbers"},
    {"1.0.0-rc.1", "1.0.0", "the chain of the semver.org example ends at the release"},
    {"1.0.0-Z", "1.0.0-a", "ASCII order puts upper case first"},
    {"0.6.0", "18446744073709551615.0.0", "the largest 64-bit component still parses"},
};

TEST(SemVer, OrdersByPrecedence) {
    for (const auto& row : kPrecedence) {
        auto lower = parse_semver(row.lower), higher = parse_semver(row.higher);
        // Both must have parsed before they are dereferenced below. A refused text ends the whole
        // test here, so later rows are not tried.
        ASSERT_TRUE(lower && higher) << row.why;
        // For 0.6.2 and 0.6.10 this compares 2 with 10; as text, "10" would sort before "2" and
        // the row would fail.
        EXPECT_TRUE(*lower < *higher) << row.lower << " < " << row.higher << ": " << row.why;
        EXPECT_TRUE(*higher > *lower) << row.higher << " > " << row.lower << ": " << row.why;
    }
}

TEST(SemVer, BuildMetadataTakesNoPartInPrecedence) {
    const struct {
        const char* a;
        const char* b;
        const char* why;
    } rows[] = {
        {"0.6.0+build.1", "0.6.0", "a rebuild of the running version is not newer"},
        {"1.0.0-beta+exp.sha.5114f85", "1.0.0-beta+other", "only the metadata differs"},
    };
    for (const auto& row : rows) {
        auto a = parse_semver(row.a), b = parse_semver(row.b);
        ASSERT_TRUE(a && b) << row.why;
        // Equality matters here, not just the lack of an order: 0.6.0+build.1 and 0.6.0 must count
        // as the same version.
        EXPECT_TRUE(*a == *b) << row.why;
    }
}

TEST(SemVer, RefusesWhatIsNotASemanticVersion) {
    const struct {
        const char* text;
        const char* why;
    } rows[] = {
        {"", "empty"},
        {"0.6", "two components"},
        {"0.6.0.1", "four components"},
        {"v0.7.0", "a prefix"},
        {"0.07.0", "a leading zero"},
        {"0.7.0-01", "a leading zero in a numeric pre-release identifier"},
        {"0.7.0-", "an empty pre-release"},
        {"0.7.0-beta..1", "an empty pre-release identifier"},
        {"0.7.0+", "empty build metadata"},
        {"0.7.0-be_ta", "a character outside [0-9A-Za-z-]"},
        {" 0.7.0", "a leading space"},
        {"0.7.0 ", "a trailing space"},
        {"-1.0.0", "a sign"},
        {"18446744073709551616.0.0", "a component past 64 bits"},
        {"1.x.0", "a letter as a component"},
    };
    // The overflow row is 2^64, one more than the largest component that the precedence table
    // expects to parse, so the two rows together fix the limit exactly.
    for (const auto& row : rows) EXPECT_FALSE(parse_semver(row.text)) << '"' << row.text << "\": " << row.why;
}

}  // namespace
}  // namespace qm::shell
