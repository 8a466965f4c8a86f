// Semantic versions (semver.org 2.0.0): parsing and precedence, so that the updater offers only
// a release that is strictly newer than the running one.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shell {

struct SemVer {
    std::uint64_t major = 0, minor = 0, patch = 0;
    std::vector<std::string> prerelease;  // dot-separated identifiers; empty for a release
    // Build metadata is checked for form and then dropped: it takes no part in precedence.
};

// None when the text is not a semantic version; no "v" prefix, no leading zeros, no spaces.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence, not identity: 1.0.0+a and 1.0.0+b compare equal.
std::strong_ordering operator<=>(const SemVer& a, const SemVer& b);
inline bool operator==(const SemVer& a, const SemVer& b) { return (a <=> b) == 0; }

}  // namespace qm::shell
