#pragma once

#include <string>

namespace qm {

// "404 Not Found": the code, a space and its registered reason phrase, or
// "<unknown status code>" for a code that has none.
std::string status_text(int code);

}  // namespace qm
