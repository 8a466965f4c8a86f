/*
 * Builds a request for xdg-open; the result is that of spawn_detached alone.
 */
#include "platform/open_address.h"

#include "platform/spawn.h"

namespace qm {

Result<void> open_address_in_browser(const std::string& address) {
    return platform::spawn_detached(platform::SpawnRequest{"xdg-open", {address}, {}, {}});
}

}  // namespace qm
