/*
 * Gives paths with awkward bytes to shown_path and compares the quoted text that comes back. The
 * rows cover what is escaped, what is kept as it is, and where a long path is cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/path_text.h"

namespace qm {
namespace {

TEST(ShownPath, QuotesEscapesAndCuts) {
    // Two bytes in UTF-8, so after 199 letters it would end at byte 201; the whole letter is
    // dropped and 199 remain.
    const std::string e_acute = "\xC3\xA9";
    const std::string ellipsis = "\xE2\x80\xA6";
    // The limit of 200 counts the text after escaping, without the quotes or the ellipsis: 199
    // letters and a newline are 200 bytes raw, but \n is shown as two characters, making 201, so
    // the escape is left out.
    const struct {
        // Some literals are split in two because a hex escape takes in every hex digit after it:
        // unsplit, the b after \xFF would become part of the escape. The path with a NUL gives its
        // length, or it would end at the NUL.
        std::string path;
        std::string shown;
        const char* why;
    } cases[] = {
        {"data/a.pak", "\"data/a.pak\"", "an ordinary path, quoted"},
        {"", "\"\"", "the empty path"},
        {"a\"b\\c", "\"a\\\"b\\\\c\"", "a quote and a backslash, escaped"},
        {std::string("a\0b", 3), "\"a\\x00b\"", "a NUL no longer cuts the sentence"},
        {"\n\r\t\x1B\x7F", "\"\\n\\r\\t\\x1b\\x7f\"", "control characters"},
        {"\xC2\x85" "x\xC2\xA0", "\"\\u0085x\xC2\xA0\"", "a C1 control escaped; a no-break space kept"},
        {"a\xE2\x80\xAE" "gpj.exe", "\"a\\u202egpj.exe\"", "a right-to-left override would reverse what follows"},
        {"\xC2\xAD\xE2\x80\x8B\xEF\xBB\xBF\xE2\x81\xA6", "\"\\u00ad\\u200b\\ufeff\\u2066\"",
         "format characters, invisible on the screen"},
        {"\xF3\xA0\x80\x81" "x\xF0\x93\x90\xBF", "\"\\U000e0001x\\U0001343f\"", "format characters beyond U+FFFF"},
        {"\xE2\x80\xA9\xE2\x80\xAF", "\"\xE2\x80\xA9\xE2\x80\xAF\"", "characters next to the format ranges kept"},
        {"caf" + e_acute, "\"caf" + e_acute + "\"", "UTF-8 letters kept"},
        {"a\xFF" "b\xC3", "\"a\\xffb\\xc3\"", "bytes that are no UTF-8, escaped"},
        {std::string(200, 'x'), "\"" + std::string(200, 'x') + "\"", "200 bytes shown whole"},
        {std::string(201, 'x'), "\"" + std::string(200, 'x') + ellipsis + "\"", "201 bytes cut"},
        {std::string(199, 'x') + e_acute, "\"" + std::string(199, 'x') + ellipsis + "\"",
         "a letter is never cut in two"},
        {std::string(199, 'x') + "\n", "\"" + std::string(199, 'x') + ellipsis + "\"", "nor an escape"},
        {std::string(64 << 20, 'x'), "\"" + std::string(200, 'x') + ellipsis + "\"", "64 MiB shown as 200 bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_path(c.path), c.shown) << c.why;
}

}  // namespace
}  // namespace qm
