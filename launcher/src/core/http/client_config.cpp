/*
 * Supplies the launcher's fixed client settings; read_clock is not named here, so it keeps its
 * default, the steady clock.
 */
#include "core/http/client_config.h"

namespace qm::http {

using namespace std::chrono_literals;

ClientConfig launcher_client_config() {
    return ClientConfig{
        .user_agent = "Quillmarsh-Launcher/" QM_VERSION,
        .connect_timeout = 15s,
        .read_timeout = 30s,
        .max_redirects = 10,
        .idle_connection_lifetime = 90s,
        .root_certificates = std::string(embedded_root_certificates()),
    };
}

}  // namespace qm::http
