/*
 * Decodes and encodes UTF-8 one code point at a time. utf8_step() holds the rules of validity;
 * utf8_sequence_length() and lossy_utf8() only act on the step it returns. append_utf8() goes the
 * other way and does not check its code point.
 */
#include "base/utf8.h"

#include <cstdint>

namespace qm {

Utf8Step utf8_step(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    if (c < 0x80) return {1, true, c};
    std::size_t len;
    // Bounds for the second byte alone, narrowed after four lead bytes: E0 and F0 would otherwise
    // allow overlong forms, ED the surrogates from U+D800, and F4 values above U+10FFFF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    else return {1, false};
    // Keeps the payload bits of the lead byte. For E2 82 AC, len is 3 and the mask 0x0F, so point
    // goes from 0x2 to 0x82 to 0x20AC.
    char32_t point = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) return {k, false};
        const std::uint8_t first_lo = k == 1 ? lo : 0x80, first_hi = k == 1 ? hi : 0xBF;
        // The length k leaves out the byte that did not fit, so that the next step looks at it
        // afresh: E2 82 41 gives an invalid step of 2, then a valid "A".
        if (b(i + k) < first_lo || b(i + k) > first_hi) return {k, false};
        point = (point << 6) | (b(i + k) & 0x3F);
    }
    return {len, true, point};
}

std::size_t utf8_sequence_length(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const Utf8Step step = utf8_step(bytes, 0);
    return step.valid ? step.length : 0;
}

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = utf8_step(bytes, i);
        if (step.valid) out.append(bytes.substr(i, step.length));
        else out += "\xEF\xBF\xBD";
        // A step is at least 1 long, even an invalid one, so the loop always ends.
        i += step.length;
    }
    return out;
}

void append_utf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace qm
