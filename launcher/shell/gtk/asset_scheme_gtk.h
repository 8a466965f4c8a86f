// Serves the embedded interface to the web view on the app origin.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "shell/app_core.h"

namespace qm::shell {

// Registers the app scheme on the context as secure and CORS-enabled and answers its requests
// from the asset table of the core's configuration.
void register_asset_scheme(WebKitWebContext* web_context, std::weak_ptr<AppHandle::Core> core);

}  // namespace qm::shell
