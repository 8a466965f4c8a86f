#pragma once

#include <string_view>

#include "base/result.h"
#include "shell/config.h"

namespace qm {

// A local build (also the one the end-to-end tests drive) runs against the stand-in studio;
// a released one against the studio. Which one this executable is was fixed when it was compiled.
enum class BuildKind { Local, Release };
BuildKind this_build();

// The stand-in studio's one server certificate (PEM), compiled into local builds; empty in
// released ones.
std::string_view stand_in_server_certificate();

// The fixed configuration the shell runs the launcher under, owning the asset table. A released
// build drops the local development sources from the page's policy; a local one has its web
// view trust the stand-in studio's certificate for localhost, so that the page's own requests
// reach the stand-in as the native client's do.
Result<shell::Config> build_config(shell::AssetTable assets, BuildKind kind = this_build());

// Runs build_config on a thread of its own with an 8 MiB stack and waits for it. The table
// goes in and the configuration comes out; the two threads share nothing else. A failure carries
// the report for the standard error stream.
Result<shell::Config> build_config_on_own_thread(shell::AssetTable assets);

}  // namespace qm
