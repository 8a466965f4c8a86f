/*
 * Parses semantic versions and orders them by precedence. Parsing cuts the text from the back,
 * first the build metadata, then the pre-release, and what remains must be exactly three numbers.
 * The comparison relies on the checks made while parsing, since it converts numeric identifiers
 * without testing the result.
 */
#include "shell/updater/semver.h"

#include <algorithm>
#include <charconv>

namespace qm::shell {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
// True for an empty text as well, so callers rule that out first or rely on identifiers being
// non-empty.
bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), is_digit); }

// Accepts "0" and "10" but not "", "01" or a value above 18446744073709551615.
std::optional<std::uint64_t> numeric(std::string_view text) {
    if (text.empty() || !all_digits(text)) return std::nullopt;
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;  // overflow
    return value;
}

// Keeps empty parts, so that "1..2" gives "1", "" and "2" and the later checks can refuse it; an
// empty text gives one empty part.
std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

bool valid_identifiers(const std::vector<std::string_view>& parts, bool numeric_without_leading_zero) {
    for (auto part : parts) {
        if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char)) return false;
        // Pre-release identifiers such as "01" are refused here, as are digits that overflow 64
        // bits; build metadata passes false and may hold "001".
        if (numeric_without_leading_zero && all_digits(part) && !numeric(part)) return false;
    }
    return true;
}

std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
    const bool a_numeric = all_digits(a), b_numeric = all_digits(b);
    // Both dereferences need identifiers that parse_semver accepted; a hand-built SemVer holding
    // "01" would have no value here. Comparing as numbers puts "2" below "11", which text order
    // would reverse.
    if (a_numeric && b_numeric) return *numeric(a) <=> *numeric(b);
    if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;  // ASCII order
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
    // The plus is looked for before the dash because build metadata may itself hold a dash: in
    // "1.0.0+a-b" there is no pre-release.
    const auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        if (!valid_identifiers(split_dots(text.substr(plus + 1)), false)) return std::nullopt;
        text = text.substr(0, plus);
    }
    SemVer version;
    const auto dash = text.find('-');
    // Only the first dash separates, so "1.0.0-x-y.2" has the identifiers "x-y" and "2".
    if (dash != std::string_view::npos) {
        const auto parts = split_dots(text.substr(dash + 1));
        if (!valid_identifiers(parts, true)) return std::nullopt;
        version.prerelease.assign(parts.begin(), parts.end());
        text = text.substr(0, dash);
    }
    const auto core = split_dots(text);
    if (core.size() != 3) return std::nullopt;
    const auto major = numeric(core[0]), minor = numeric(core[1]), patch = numeric(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::strong_ordering operator<=>(const SemVer& a, const SemVer& b) {
    if (auto order = a.major <=> b.major; order != 0) return order;
    if (auto order = a.minor <=> b.minor; order != 0) return order;
    if (auto order = a.patch <=> b.patch; order != 0) return order;
    // A pre-release ranks below the release it leads up to.
    if (a.prerelease.empty() != b.prerelease.empty())
        return a.prerelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    const auto common = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (auto order = compare_identifier(a.prerelease[i], b.prerelease[i]); order != 0) return order;
    }
    // With all shared identifiers equal, the longer list ranks higher: 1.0.0-alpha is below
    // 1.0.0-alpha.1.
    return a.prerelease.size() <=> b.prerelease.size();
}

}  // namespace qm::shell
