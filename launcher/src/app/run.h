#pragma once

#include "app/server_addresses.h"

namespace qm {

// Assembles the shell, builds the application and hands the main thread to its event loop.
// Only the automation executable lets the environment name the servers.
[[noreturn]] void run(AddressOverrides overrides = AddressOverrides::Refused);

}  // namespace qm
