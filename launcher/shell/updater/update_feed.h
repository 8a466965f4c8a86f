// The update feed: a JSON release description with `version`, `notes`, `pub_date`, and the
// download's `url` and `signature` (the Base64 of a minisign signature file), the last two
// either at the top or under `platforms`, keyed by operating system and processor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qm::shell {

inline constexpr std::string_view kUpdatePlatform = "linux-x86_64";

struct UpdateRelease {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::string url;
    std::string signature;
};

// Fails on text that is not a JSON object, a missing or wrongly typed key, or a feed with
// `platforms` but no entry for `platform`.
Result<UpdateRelease> parse_update_feed(std::string_view text, std::string_view platform);

}  // namespace qm::shell
