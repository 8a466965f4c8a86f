// Waiting for another process to end.
#pragma once

#include <chrono>

#include "base/result.h"

namespace qm::platform {

// This process's id, as other processes name it.
int current_process_id();

// True once the process `pid` has ended (also when there is no such process), false when
// `limit` passed first.
Result<bool> wait_for_process_end(int pid, std::chrono::milliseconds limit);

}  // namespace qm::platform
