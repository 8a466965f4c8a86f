/*
 * Checks that generated IPC keys have the expected form and differ from one another, and that
 * matching accepts the exact key text and nothing else.
 */
#include "shell/ipc_key.h"

#include <gtest/gtest.h>

#include <set>

namespace qm::shell {
namespace {

TEST(IpcKey, IsThirtyTwoHexDigitsAndNewEachRun) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        auto key = IpcKey::generate();
        ASSERT_TRUE(key.ok()) << key.error().message;
        EXPECT_EQ(key->text().size(), 32u);
        // Finding no character outside the list means that every digit is lower case, which
        // matters because matching is case-sensitive.
        EXPECT_EQ(key->text().find_first_not_of("0123456789abcdef"), std::string::npos) << key->text();
        seen.insert(key->text());
    }
    // A set stores equal keys once, so a repeated key would leave fewer than 8. Each key's 32
    // digits are two for each of the 16 bytes.
    EXPECT_EQ(seen.size(), 8u) << "16 random bytes do not repeat";
}

TEST(IpcKey, MatchesOnlyTheWholeKey) {
    const IpcKey key = IpcKey::from_text("00112233445566778899aabbccddeeff");
    const struct {
        const char* presented;
        bool matches;
        const char* why;
    } cases[] = {
        {"00112233445566778899aabbccddeeff", true, "the key itself"},
        {"00112233445566778899aabbccddeefe", false, "the last digit differs"},
        {"10112233445566778899aabbccddeeff", false, "the first digit differs"},
        {"00112233445566778899AABBCCDDEEFF", false, "letter case is part of the key"},
        {"00112233445566778899aabbccddeef", false, "one digit short"},
        {"00112233445566778899aabbccddeeff0", false, "one digit too many"},
        {"", false, "no key"},
    };
    for (const auto& c : cases) EXPECT_EQ(key.matches(c.presented), c.matches) << c.why;
    // Both texts are equal here, so a plain comparison would say yes. An empty key has to be
    // refused separately.
    EXPECT_FALSE(IpcKey::from_text("").matches("")) << "an empty key admits nobody";
}

}  // namespace
}  // namespace qm::shell
