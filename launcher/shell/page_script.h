// The scripts the shell puts into its pages at document start.
#pragma once

#include <string>
#include <string_view>

#include "shell/ipc_key.h"

namespace qm::shell {

// The name of the script message handler the IPC script posts to.
inline constexpr std::string_view kMessageHandlerName = "quillmarsh";

// Defines the frozen window.__QUILLMARSH_IPC__ with the key in its closure. Top frame only.
std::string ipc_page_script(const IpcKey& key);

// The body of the function the shell calls with the arguments `event` and `payload` (JSON text)
// to hand an event to the page's listeners. The payload is an argument, never script text.
std::string_view event_delivery_body();

}  // namespace qm::shell
