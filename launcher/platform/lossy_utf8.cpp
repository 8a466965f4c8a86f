#include <cstdint>

#include "platform/path_text.h"

namespace qm {

namespace {

// At `i`: the length of a valid UTF-8 sequence (RFC 3629: no overlongs, no surrogates,
// nothing above U+10FFFF) with valid = true, or the length of the maximal invalid subpart,
// which becomes one U+FFFD, with valid = false.
struct Step {
    size_t length;
    bool valid;
};

Step next_step(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    if (c < 0x80) return {1, true};
    size_t len;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    else return {1, false};
    for (size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) return {k, false};
        const std::uint8_t first_lo = k == 1 ? lo : 0x80, first_hi = k == 1 ? hi : 0xBF;
        if (b(i + k) < first_lo || b(i + k) > first_hi) return {k, false};
    }
    return {len, true};
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const Step step = next_step(bytes, 0);
    return step.valid ? step.length : 0;
}

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const Step step = next_step(bytes, i);
        if (step.valid) out.append(bytes.substr(i, step.length));
        else out += "\xEF\xBF\xBD";
        i += step.length;
    }
    return out;
}

}  // namespace qm
