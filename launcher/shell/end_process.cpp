/*
 * Flushes both output streams, which _exit would not, then terminates.
 */
#include "shell/end_process.h"

#include <unistd.h>

#include <cstdio>

namespace qm::shell {

void end_process(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

}  // namespace qm::shell
