// What the updater needs of an HTTP client. The shell never includes launcher code, so the
// launcher hands its own client in through this when it adds the updater plugin.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"

namespace qm::shell {

// One answer, its body read piece by piece.
class UpdateDownload {
public:
    virtual ~UpdateDownload() = default;
    virtual int status() const = 0;
    virtual std::optional<std::uint64_t> content_length() const = 0;
    // The next piece of the body; an empty piece means the body has ended.
    virtual Result<std::string> read_some() = 0;
};

// Sends a GET of `url` and waits for the headers of the final answer. `timeout`, when given,
// bounds the whole exchange, body included. A redirect may lead only to https.
using UpdateFetch = std::function<Result<std::unique_ptr<UpdateDownload>>(
    const std::string& url, std::optional<std::chrono::milliseconds> timeout)>;

}  // namespace qm::shell
