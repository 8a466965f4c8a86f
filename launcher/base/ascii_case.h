// ASCII letter case, as protocols and manifest paths fold it: only A to Z fold, so every
// other byte (UTF-8 included) compares exactly, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace qm {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

constexpr bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    return equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace qm
