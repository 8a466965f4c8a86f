// Hexadecimal digits written and read, at the edges of each digit range.
#include <gtest/gtest.h>

#include <string>

#include "base/hex.h"

namespace qm {
namespace {

TEST(Hex, WritesEachByteAsTwoDigitsInTheAskedCase) {
    const struct {
        unsigned char byte;
        const char* lower;
        const char* upper;
        const char* why;
    } rows[] = {
        {0x00, "00", "00", "a leading zero is kept"},
        {0x09, "09", "09", "the last decimal digit"},
        {0x0A, "0a", "0A", "the first letter"},
        {0x9F, "9f", "9F", "high and low halves differ"},
        {0xFF, "ff", "FF", "the largest byte"},
    };
    for (const auto& row : rows) {
        // Both strings start with "%" to show that append_hex adds to what is there and does not
        // replace it: 0x9F must give "%9f" and "%9F". The first call leaves out the case, which
        // makes lower case the default.
        std::string lower = "%", upper = "%";
        append_hex(lower, row.byte);
        append_hex(upper, row.byte, HexCase::Upper);
        EXPECT_EQ(lower, std::string("%") + row.lower) << row.why;
        EXPECT_EQ(upper, std::string("%") + row.upper) << row.why;
    }
}

TEST(Hex, ReadsDigitsOfEitherCaseAndNothingBesideThem) {
    // The six characters just outside the three digit ranges would expose a bound that is off by
    // one. -1 cannot be mistaken for a digit, whose value is 0 to 15. Where char is signed, '\xC3'
    // is negative, so the function has to cope with values below zero too.
    const struct {
        char c;
        int value;
        const char* why;
    } rows[] = {
        {'0', 0, "the first digit"},     {'9', 9, "the last decimal digit"},
        {'a', 10, "lower case"},         {'F', 15, "upper case"},
        {'/', -1, "just below '0'"},     {':', -1, "just above '9'"},
        {'`', -1, "just below 'a'"},     {'g', -1, "just above 'f'"},
        {'@', -1, "just below 'A'"},     {'G', -1, "just above 'F'"},
        {'\0', -1, "NUL"},               {'\xC3', -1, "a byte above ASCII"},
    };
    for (const auto& row : rows) EXPECT_EQ(hex_value(row.c), row.value) << row.why;
}

}  // namespace
}  // namespace qm
