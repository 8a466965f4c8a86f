// The "updater" group of shell operations: check, and download-and-install with its progress.
#pragma once

#include <filesystem>
#include <memory>

#include "shell/shell.h"
#include "shell/updater/update_transport.h"

namespace qm::shell {

// Installs over the running executable, as recorded at start.
std::unique_ptr<Plugin> updater_plugin(UpdateFetch fetch);
// Installs over `executable` instead: for tests, which must not replace themselves.
std::unique_ptr<Plugin> updater_plugin(UpdateFetch fetch, std::filesystem::path executable);

}  // namespace qm::shell
