// What the client refuses before it sends anything.
#pragma once

#include "core/http/request.h"
#include "base/result.h"

namespace qm::http {

// An address other than http or https, a header name that is not an HTTP token, a header
// value with a control character other than tab, and a bearer token with any control
// character are refused, so that nothing a caller passes can add or split a header line.
Result<void> check_request(const Request& request);

}  // namespace qm::http
