// The self-update's feed and download go through the launcher's own HTTP client, which keeps
// redirects on https; the shell defines what it needs because it may not include launcher code.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/http/http_client.h"
#include "base/result.h"
#include "shell/updater/update_transport.h"

namespace qm {

Result<std::unique_ptr<shell::UpdateDownload>> open_update_download(const http::HttpClient& client,
                                                                    const std::string& url,
                                                                    std::optional<std::chrono::milliseconds> timeout);

}  // namespace qm
