// The worker threads of network commands and sync tasks, created on first use and kept for
// the life of the process.
#pragma once

#include <functional>

namespace qm {

void spawn_task(std::function<void()> task);

}  // namespace qm
