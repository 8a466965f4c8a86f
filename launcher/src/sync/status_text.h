#pragma once

#include <string>

namespace qm::sync {

// "404 Not Found": the code and its registered reason phrase (IANA HTTP status code
// registry), or "<unknown status code>" for a code with none.
std::string status_text(int status);

}  // namespace qm::sync
