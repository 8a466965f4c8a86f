#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "base/result.h"

namespace qm {

// Why an address was refused, carried in the error's code so that callers never read its text.
enum class WebAddressError : int {
    Invalid = 1,  // "That address is not valid"
    NotWeb,       // "Only web addresses can be opened": a scheme other than http and https
};

const std::error_category& web_address_category();
std::error_code make_error_code(WebAddressError kind);

// An absolute http or https address in its normalised written form (scheme and host in
// lower case, a path of at least "/"). Fails with "That address is not valid" or "Only web
// addresses can be opened", with the matching WebAddressError as the code.
Result<std::string> normalise_web_address(std::string_view text);

}  // namespace qm

template <>
struct std::is_error_code_enum<qm::WebAddressError> : std::true_type {};
