// Reading UTF-8 one step at a time: what is a whole character, and how much an invalid one takes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/utf8.h"

namespace qm {
namespace {

TEST(Utf8, StepsThroughWholeCharactersAndMaximalInvalidParts) {
    // The length is how far a reader moves on, and it is at least 1 in each row, invalid ones
    // included, so a loop over the text makes progress. An invalid step takes the bytes that could
    // still have begun a character: E2 80 could, so it takes 2, but 80 can never follow E0, so
    // that step takes 1.
    const struct {
        std::string_view bytes;
        std::size_t length;
        bool valid;
        char32_t code_point;
        const char* why;
    } rows[] = {
        {"a", 1, true, U'a', "ASCII is one byte"},
        {"\xC3\xA9", 2, true, U'\u00E9', "two bytes"},
        {"\xE2\x80\xAF", 3, true, U'\u202F', "three bytes"},
        {"\xF0\x9F\x8E\x84", 4, true, U'\U0001F384', "four bytes"},
        {"\xF4\x8F\xBF\xBF", 4, true, U'\U0010FFFF', "the last code point"},
        {"\xC0\xAF", 1, false, U'\uFFFD', "an overlong lead byte is invalid by itself"},
        {"\xE0\x80\x80", 1, false, U'\uFFFD', "an overlong three-byte form: the lead byte alone is invalid"},
        {"\xED\xA0\x80", 1, false, U'\uFFFD', "a surrogate is not a character"},
        {"\xF4\x90\x80\x80", 1, false, U'\uFFFD', "above U+10FFFF"},
        {"\xE2\x80", 2, false, U'\uFFFD', "cut short at the end: the part that was there is one U+FFFD"},
        {"\xE2\x80" "a", 2, false, U'\uFFFD', "cut short by an ASCII byte, which is read next"},
        {"\x80", 1, false, U'\uFFFD', "a lone continuation byte"},
    };
    for (const auto& row : rows) {
        const Utf8Step step = utf8_step(row.bytes, 0);
        EXPECT_EQ(step.length, row.length) << row.why;
        EXPECT_EQ(step.valid, row.valid) << row.why;
        EXPECT_EQ(step.code_point, row.code_point) << row.why;
        // An invalid step cannot be written back as it was read, because its code point is U+FFFD,
        // which encodes as EF BF BD.
        if (!row.valid) continue;
        std::string written;
        append_utf8(written, step.code_point);
        EXPECT_EQ(written, row.bytes) << row.why << ": written back as it was read";
    }
    // E2 80 is cut short by "b" and becomes one U+FFFD, "b" is kept, and FF becomes another. The
    // literals are split because "b" is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    EXPECT_EQ(lossy_utf8("a\xE2\x80" "b\xFF"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace qm
