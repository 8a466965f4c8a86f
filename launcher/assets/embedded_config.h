// The shell configuration file, with the build's settings filled in, compiled into the executable.
#pragma once

#include <string_view>

namespace qm {

std::string_view embedded_shell_config();

}  // namespace qm
