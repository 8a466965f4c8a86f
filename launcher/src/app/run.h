#pragma once

namespace qm {

// Assembles the shell, builds the application and hands the main thread to its event loop.
[[noreturn]] void run();

}  // namespace qm
