#include "core/http/http_error.h"

#include <utility>

namespace qm::http {

std::string_view name(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::InvalidRequest: return "InvalidRequest";
        case ErrorKind::RefusedScheme: return "RefusedScheme";
        case ErrorKind::Resolve: return "Resolve";
        case ErrorKind::Connect: return "Connect";
        case ErrorKind::Proxy: return "Proxy";
        case ErrorKind::Tls: return "Tls";
        case ErrorKind::Timeout: return "Timeout";
        case ErrorKind::TooManyRedirects: return "TooManyRedirects";
        case ErrorKind::ConnectionLost: return "ConnectionLost";
        case ErrorKind::BadResponse: return "BadResponse";
        case ErrorKind::BodyTooLarge: return "BodyTooLarge";
        case ErrorKind::Stopped: return "Stopped";
        case ErrorKind::Other: return "Other";
    }
    return "Other";
}

Error make_error(ErrorKind kind, std::string message) {
    Error error{std::move(message)};
    error.kind = static_cast<int>(kind);
    return error;
}

ErrorKind kind_of(const Error& error) {
    if (error.kind < static_cast<int>(ErrorKind::InvalidRequest) ||
        error.kind > static_cast<int>(ErrorKind::Other))
        return ErrorKind::Other;
    return static_cast<ErrorKind>(error.kind);
}

}  // namespace qm::http
