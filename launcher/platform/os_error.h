// Failures of operating-system calls, with their errno kept for callers that tell them apart.
#pragma once

#include <cstring>
#include <system_error>

#include "base/result.h"

namespace qm {

// The system's own text for `code` (strerror), with the code in the system category.
inline Error os_error(int code) { return Error{std::strerror(code), std::error_code(code, std::system_category())}; }

// The operating system refused the access (EACCES or EPERM).
inline bool access_denied(const Error& error) {
    return error.code == std::errc::permission_denied || error.code == std::errc::operation_not_permitted;
}

}  // namespace qm
