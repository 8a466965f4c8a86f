// Bytes written as lowercase hexadecimal digits, two per byte.
#pragma once

#include <string>

namespace qm {

inline void append_hex(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

}  // namespace qm
