#pragma once

#include "platform/result.h"
#include "shell/context.h"

namespace qm {

// The fixed configuration the shell runs the launcher under, owning the asset table.
Result<shell::Context> build_context(shell::AssetTable assets);

// Runs build_context on a thread of its own with an 8 MiB stack and waits for it. The table
// goes in and the context comes out; the two threads share nothing else. A failure carries
// the report for the standard error stream.
Result<shell::Context> build_context_on_own_thread(shell::AssetTable assets);

}  // namespace qm
