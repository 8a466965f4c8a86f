// The updater's fetch over the launcher's HTTP client, as the launcher hands it in, but trusting
// the given authority so that it reaches the stand-in studio of a test.
#pragma once

#include <memory>
#include <string>

#include "app/update_fetch.h"
#include "core/http/http_client.h"
#include "shell/updater/update_transport.h"

namespace qm::shell::testing {

inline Result<UpdateFetch> http_update_fetch(const std::string& authority_pem) {
    auto config = http::launcher_client_config();
    config.root_certificates = authority_pem;
    QM_TRY(auto client, http::HttpClient::create(std::move(config)));
    return UpdateFetch([client](const std::string& url, std::optional<std::chrono::milliseconds> timeout)
                           -> Result<std::unique_ptr<UpdateDownload>> {
        return open_update_download(client, url, timeout);
    });
}

}  // namespace qm::shell::testing
