#pragma once

#include "shell/shell.h"

namespace qm {

// The shell's command handler: the one place that knows every launcher command. Returns
// false, leaving the call unanswered, for a name that is not exactly one of them.
bool dispatch_command(shell::Call& call, const shell::AppHandle& app);

}  // namespace qm
