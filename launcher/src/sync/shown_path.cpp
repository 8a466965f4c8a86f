/*
 * Turns a path of arbitrary bytes into quoted text, one character at a time: each step yields a
 * piece to show and the number of input bytes it stands for, until the input or the length limit
 * runs out.
 */
#include "sync/shown_path.h"

#include "base/hex.h"
#include "platform/path_text.h"

namespace qm::sync {

namespace {

std::string hex_escape(char prefix, unsigned char value, std::size_t digits) {
    std::string out = {'\\', prefix};
    if (digits == 4) out += "00";
    append_hex(out, value);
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
    // The returned view points into the caller's buffer, so it holds only until the next call that
    // escapes something.
    if (c < 0x20 || c == 0x7F) return escaped = hex_escape('x', c, 2);
    if (c < 0x80) return rest.substr(0, 1);
    const std::size_t length = utf8_sequence_length(rest);
    if (length == 0) return escaped = hex_escape('x', c, 2);
    taken = length;
    // U+0080 to U+009F: C2 80 to C2 9F.
    if (c == 0xC2 && static_cast<unsigned char>(rest[1]) <= 0x9F)
        return escaped = hex_escape('u', static_cast<unsigned char>(rest[1]), 4);
    return rest.substr(0, length);
}

}  // namespace

std::string shown_path(std::string_view path) {
    std::string out = "\"";
    std::string escaped;
    while (!path.empty()) {
        std::size_t taken = 0;
        const std::string_view piece = shown_character(path, escaped, taken);
        // The opening quote is not counted, and a piece goes in whole or not at all: after 198
        // bytes a four-byte escape would make 202, so the ellipsis takes its place.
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

}  // namespace qm::sync
