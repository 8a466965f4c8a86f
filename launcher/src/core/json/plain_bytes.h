// The bytes a JSON string carries as they are, found eight at a time: the launcher's large
// metadata files are mostly such bytes, and a byte-by-byte look is most of their reading and
// writing time.
#pragma once

#include <cstdint>
#include <cstring>

namespace qm::json {

// The first byte from `at` that is a control character, the quote, the backslash or above
// 0x7F (a part of a multi-byte UTF-8 sequence), or `end`.
inline const char* skip_plain_bytes(const char* at, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    while (end - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        const std::uint64_t quote = word ^ (kOnes * '"');
        const std::uint64_t backslash = word ^ (kOnes * '\\');
        // A high bit is set in some byte of a term when a byte is below 0x20, equal to the
        // quote or the backslash (zero after the XOR), or above 0x7F. It may land on a later
        // byte than its cause, so a flagged word is looked at byte by byte below.
        const std::uint64_t found = ((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) |
                                    ((backslash - kOnes) & ~backslash) | word;
        if (found & kHighs) break;
        at += 8;
    }
    while (at != end) {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++at;
    }
    return at;
}

}  // namespace qm::json
