#pragma once

namespace qm::shell {

// Ends the process at once: nothing of the launcher runs at exit, every file it keeps is
// written when it changes.
[[noreturn]] void end_process(int code);

}  // namespace qm::shell
