// Reading and writing UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing above
// U+10FFFF).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// One step through UTF-8 text.
struct Utf8Step {
    std::size_t length = 0;  // a whole valid sequence, or the maximal invalid subpart (one U+FFFD)
    bool valid = false;
    char32_t code_point = U'\uFFFD';  // of a valid sequence; U+FFFD otherwise
};

// The step at `at`, which lies before the end of `bytes`.
Utf8Step utf8_step(std::string_view bytes, std::size_t at);

// The length of the valid UTF-8 sequence that starts `bytes`, or 0 when it does not start with one.
std::size_t utf8_sequence_length(std::string_view bytes);

// Replaces every byte sequence that is not valid UTF-8 with U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Appends the code point, which is no surrogate and at most U+10FFFF.
void append_utf8(std::string& out, char32_t point);

}  // namespace qm
