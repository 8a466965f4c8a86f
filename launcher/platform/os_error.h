// Failures of operating-system calls, with their errno kept for callers that tell them apart.
#pragma once

#include <cstring>
#include <string>
#include <system_error>

#include "base/result.h"

namespace qm {

// The system's own text for `code` (strerror), with the code in the system category.
inline Error os_error(int code) { return Error{std::strerror(code), std::error_code(code, std::system_category())}; }
// The same, after words that say what failed.
inline Error os_error(const std::string& before, int code) {
    Error error = os_error(code);
    error.message.insert(0, before);
    return error;
}

// The operating system refused the access (EACCES or EPERM).
inline bool access_denied(const Error& error) {
    return error.code == std::errc::permission_denied || error.code == std::errc::operation_not_permitted;
}

}  // namespace qm
