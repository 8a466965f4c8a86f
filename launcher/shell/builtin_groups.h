// The shell operations the shell answers itself; plugins may not claim these groups.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "shell/call_gate.h"

namespace qm::shell {

class Runtime;

inline constexpr std::array<std::string_view, 3> kBuiltinGroups{"app", "event", "window"};

// app:version; event:listen and event:unlisten; window:minimize, toggle_maximize, close,
// start_dragging and internal_toggle_maximize.
std::map<std::string, CallGate::OperationRoute, std::less<>> builtin_groups(Runtime& runtime);

}  // namespace qm::shell
