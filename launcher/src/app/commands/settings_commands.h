#pragma once

#include <string>
#include <string_view>

#include "core/app_state.h"
#include "base/result.h"

namespace qm {

Settings get_settings(AppState& state);
// Takes the already decoded `settings` argument.
Result<Settings> save_settings(AppState& state, Settings requested);

}  // namespace qm
