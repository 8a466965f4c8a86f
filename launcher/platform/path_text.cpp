/*
 * Turns a path of arbitrary bytes into quoted text. shown_path walks from the front; for each step
 * shown_character gives either the raw character or an escape and says how many bytes it used, and
 * the loop moves on by that count until the path ends or the length limit is reached.
 */
#include "platform/path_text.h"

#include <array>
#include <utility>

#include "base/hex.h"

namespace qm {

namespace {

// The Unicode format characters (general category Cf, Unicode 15.1): invisible, and some of
// them reorder the text around them.
constexpr std::array<std::pair<char32_t, char32_t>, 21> kFormatCharacters = {{
    {0xAD, 0xAD},         {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},     {0x70F, 0x70F},
    {0x890, 0x891},       {0x8E2, 0x8E2},     {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},     {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD},   {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

bool is_format_character(char32_t point) {
    for (const auto& [first, last] : kFormatCharacters)
        if (point >= first && point <= last) return true;
    return false;
}

bool is_c1_control(char32_t point) { return point >= 0x80 && point <= 0x9F; }

std::string byte_escape(unsigned char value) {
    std::string out = "\\x";
    append_hex(out, value);
    return out;
}

std::string code_point_escape(char32_t point) {
    const bool wide = point > 0xFFFF;
    std::string out = wide ? "\\U" : "\\u";
    // Goes byte by byte from the highest: U+202E is written as 20 2E, U+E0001 as 00 0E 00 01.
    for (int shift = wide ? 24 : 8; shift >= 0; shift -= 8) append_hex(out, static_cast<unsigned char>(point >> shift));
    return out;
}

// The next character of `rest` as it is shown, and how many bytes of `rest` it takes.
std::string_view shown_character(std::string_view rest, std::string& escaped, std::size_t& taken) {
    const auto c = static_cast<unsigned char>(rest[0]);
    taken = 1;
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    // The returned view points into the caller's `escaped`, so it holds only until the next call.
    if (c < 0x20 || c == 0x7F) return escaped = byte_escape(c);
    if (c < 0x80) return rest.substr(0, 1);
    const Utf8Step step = utf8_step(rest, 0);
    // Just the first byte is escaped and `taken` stays 1, so the bytes after it are examined
    // afresh.
    if (!step.valid) return escaped = byte_escape(c);
    taken = step.length;
    if (is_c1_control(step.code_point) || is_format_character(step.code_point))
        return escaped = code_point_escape(step.code_point);
    return rest.substr(0, step.length);
}

}  // namespace

std::string shown_path(std::string_view path) {
    std::string out = "\"";
    std::string escaped;
    while (!path.empty()) {
        std::size_t taken = 0;
        const std::string_view piece = shown_character(path, escaped, taken);
        // The 1 is the opening quote, which does not count. A piece goes in whole or not at all,
        // so no escape is cut: after 198 bytes a two-byte \n still fits, a four-byte \x07 does
        // not.
        if (out.size() - 1 + piece.size() > kShownPathBytes) {
            out += "\xE2\x80\xA6";  // …
            break;
        }
        out += piece;
        path.remove_prefix(taken);
    }
    out += '"';
    return out;
}

}  // namespace qm
