/*
 * Carries an ErrorKind inside a standard error code, under a category of its own. make_error
 * stores the kind and kind_of reads it back, checking the category first.
 */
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
    // Reached only by a value outside the enum, which a cast from a plain integer can produce.
    return "Other";
}

namespace {

class Category final : public std::error_category {
public:
    const char* name() const noexcept override { return "http"; }
    std::string message(int code) const override { return std::string(http::name(static_cast<ErrorKind>(code))); }
};

}  // namespace

const std::error_category& error_category() {
    // Categories are compared by address, so there must be just this one instance.
    static const Category category;
    return category;
}

std::error_code make_error_code(ErrorKind kind) { return {static_cast<int>(kind), error_category()}; }

Error make_error(ErrorKind kind, std::string message) { return Error{std::move(message), kind}; }

ErrorKind kind_of(const Error& error) {
    // Numbers mean different things in other categories: a system error of value 2 would otherwise
    // read as RefusedScheme.
    if (error.code.category() != error_category()) return ErrorKind::Other;
    return static_cast<ErrorKind>(error.code.value());
}

}  // namespace qm::http
