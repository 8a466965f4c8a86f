// How an HTTP exchange can fail, as the launcher tells failures apart.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "base/result.h"

namespace qm::http {

enum class ErrorKind : int {
    InvalidRequest = 1,  // refused before anything was sent
    RefusedScheme,       // an address, or a redirect, that leaves the allowed schemes
    Resolve,             // the host name (or the proxy's) could not be resolved
    Connect,             // no connection could be made
    Proxy,               // the proxy refused or broke the tunnel
    Tls,                 // the handshake failed or the server's certificate was not trusted
    Timeout,             // a connect, read or overall time limit ran out
    TooManyRedirects,
    ConnectionLost,      // the connection broke, or ended before the answer was complete
    BadResponse,         // the server's answer was not valid HTTP
    BodyTooLarge,        // the body was longer than the caller accepts
    Stopped,             // the request's stop check ended the exchange
    Other,
};

std::string_view name(ErrorKind kind);
inline std::ostream& operator<<(std::ostream& out, ErrorKind kind) { return out << name(kind); }

// The domain of ErrorKind codes: an error code of this category holds an ErrorKind.
const std::error_category& error_category();
std::error_code make_error_code(ErrorKind kind);

// A failure of this layer: its kind travels with the client's own message text.
Error make_error(ErrorKind kind, std::string message);
using qm::make_error;

// The kind of a failure made by make_error; Other for any other failure, an operating
// system's included.
ErrorKind kind_of(const Error& error);

}  // namespace qm::http

template <>
struct std::is_error_code_enum<qm::http::ErrorKind> : std::true_type {};
