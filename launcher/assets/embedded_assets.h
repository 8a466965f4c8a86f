// The built interface, compiled into the executable by the build.
#pragma once

#include "shell/asset_table.h"

namespace qm {

// Defined in a source that the build generates from the dist folder.
const shell::AssetTable& embedded_asset_table();

}  // namespace qm
