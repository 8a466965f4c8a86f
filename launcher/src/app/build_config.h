#pragma once

#include "base/result.h"
#include "shell/config.h"

namespace qm {

// The fixed configuration the shell runs the launcher under, owning the asset table.
Result<shell::Config> build_config(shell::AssetTable assets);

// Runs build_config on a thread of its own with an 8 MiB stack and waits for it. The table
// goes in and the configuration comes out; the two threads share nothing else. A failure carries
// the report for the standard error stream.
Result<shell::Config> build_config_on_own_thread(shell::AssetTable assets);

}  // namespace qm
