// The origin the shell serves its pages from: a scheme of its own, registered with the web
// view as secure and CORS-enabled.
#pragma once

#include <string>
#include <string_view>

namespace qm::shell {

inline constexpr std::string_view kAppScheme = "quillmarsh";
inline constexpr std::string_view kAppHost = "localhost";

// The address of an asset path ("index.html" or "/assets/x.js") on the app origin.
std::string app_url(std::string_view path);

// Whether an address belongs to the app origin: the scheme and host exactly, with no user
// information and no port.
bool is_app_origin(std::string_view uri);

}  // namespace qm::shell
