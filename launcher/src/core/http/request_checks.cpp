/*
 * Validates the address, then each header, then the bearer token, and returns the first problem
 * found. Nothing is changed or repaired: a request passes as it is or is refused.
 */
#include "core/http/request_checks.h"

#include <algorithm>
#include <string_view>

#include "base/ascii_case.h"
#include "core/http/http_error.h"

namespace qm::http {
namespace {

bool is_control(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // as unsigned, 0xc3 is 195 and is let through.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// RFC 9110 §5.6.2: token characters.
bool is_token_char(char c) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

Result<void> check_request(const Request& request) {
    if (!starts_with_ignoring_ascii_case(request.url, "https://") && !starts_with_ignoring_ascii_case(request.url, "http://"))
        return make_error(ErrorKind::RefusedScheme, "only http and https addresses are requested");
    if (std::any_of(request.url.begin(), request.url.end(), is_control))
        return make_error(ErrorKind::InvalidRequest, "the address holds a control character");

    for (const Header& header : request.headers) {
        // The empty name needs its own test, since all_of is true for an empty range.
        if (header.name.empty() || !std::all_of(header.name.begin(), header.name.end(), is_token_char))
            return make_error(ErrorKind::InvalidRequest, "a header name is not an HTTP token");
        // RFC 9110 §5.5: a field value may hold tab, but no other control character.
        if (std::any_of(header.value.begin(), header.value.end(),
                        [](char c) { return is_control(c) && c != '\t'; }))
            return make_error(ErrorKind::InvalidRequest, "the value of header " + header.name +
                                                             " holds a control character");
    }
    // Unlike a header value, the token may not hold a tab either.
    if (request.bearer_token &&
        std::any_of(request.bearer_token->begin(), request.bearer_token->end(), is_control))
        return make_error(ErrorKind::InvalidRequest, "the bearer token holds a control character");
    return {};
}

}  // namespace qm::http
