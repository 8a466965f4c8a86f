// The window's default icon, a PNG compiled into the executable.
#pragma once

#include <span>

namespace qm {

std::span<const unsigned char> embedded_window_icon_png();

}  // namespace qm
