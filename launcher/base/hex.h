// Hexadecimal digits: bytes written two digits each, and digits read back.
#pragma once

#include <string>

namespace qm {

// Lower case for digests and keys; upper case where a standard recommends it (RFC 3986 §2.1
// for percent-encoding).
enum class HexCase { Lower, Upper };

inline void append_hex(std::string& out, unsigned char byte, HexCase letters = HexCase::Lower) {
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";
    const char* digits = letters == HexCase::Lower ? kLower : kUpper;
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

// The value of one hexadecimal digit of either case, or -1 for any other character.
constexpr int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace qm
