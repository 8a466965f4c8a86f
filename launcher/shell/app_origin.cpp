/*
 * Builds addresses on the app origin and recognises them, ignoring ASCII case in scheme and host.
 */
#include "shell/app_origin.h"

#include "base/ascii_case.h"

namespace qm::shell {

std::string app_url(std::string_view path) {
    // "/a.js" and "a.js" give the same address.
    if (path.starts_with('/')) path.remove_prefix(1);
    return std::string(kAppScheme) + "://" + std::string(kAppHost) + "/" + std::string(path);
}

bool is_app_origin(std::string_view uri) {
    auto colon = uri.find(':');
    if (colon == std::string_view::npos || !equals_ignoring_ascii_case(uri.substr(0, colon), kAppScheme)) return false;
    std::string_view rest = uri.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    // RFC 3986 §3.2: the authority ends at the first "/", "?" or "#".
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The authority includes user information and port, so "user@localhost" and "localhost:80" do
    // not match.
    return equals_ignoring_ascii_case(authority, kAppHost);
}

}  // namespace qm::shell
