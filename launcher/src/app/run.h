#pragma once

#include <functional>

#include "app/server_addresses.h"
#include "shell/config.h"
#include "shell/shell.h"

namespace qm {

// What an executable adds to the launcher before its shell is built. The ordinary launcher adds
// nothing; the one that the end-to-end tests drive adds its test operations and lets the
// environment name the servers (automation.cpp).
struct BuildAdditions {
    AddressOverrides addresses = AddressOverrides::Refused;
    std::function<void(shell::Builder& builder, shell::Config& config)> extend_shell;
};

// Assembles the shell, builds the application and hands the main thread to its event loop.
[[noreturn]] void run(const BuildAdditions& additions = {});

}  // namespace qm
