#include "shell/app_origin.h"

#include <algorithm>
#include <cctype>

namespace qm::shell {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string app_url(std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    return std::string(kAppScheme) + "://" + std::string(kAppHost) + "/" + std::string(path);
}

bool is_app_origin(std::string_view uri) {
    auto colon = uri.find(':');
    if (colon == std::string_view::npos || !equals_ignoring_case(uri.substr(0, colon), kAppScheme)) return false;
    std::string_view rest = uri.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    // RFC 3986 §3.2: the authority ends at the first "/", "?" or "#".
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return equals_ignoring_case(authority, kAppHost);
}

}  // namespace qm::shell
