#include "lib/sync_commands.h"

namespace qm {

namespace {

SyncCommands& slot() {
    static SyncCommands commands;
    return commands;
}

}  // namespace

// Called once, before the shell starts serving calls; read-only afterwards.
void install_sync_commands(SyncCommands commands) { slot() = std::move(commands); }

const SyncCommands& installed_sync_commands() { return slot(); }

}  // namespace qm
