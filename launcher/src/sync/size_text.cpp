#include "sync/size_text.h"

#include <array>
#include <charconv>

namespace qm::sync {

std::string size_text(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " B";

    static constexpr std::array<const char*, 4> kUnits = {"KB", "MB", "GB", "TB"};
    double x = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // The test comes before rounding, so 1048575 bytes read 1024.0 KB; TB is the last unit.
    while (x >= 1024 && unit + 1 < kUnits.size()) {
        x /= 1024;
        ++unit;
    }
    // to_chars rounds the exact binary value (an exact tie to even) and, unlike printf, never
    // takes a decimal comma from the user's locale.
    std::array<char, 64> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), x, std::chars_format::fixed, 1);
    return std::string(digits.data(), written.ptr) + " " + kUnits[unit];
}

}  // namespace qm::sync
