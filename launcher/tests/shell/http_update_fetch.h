// The updater's fetch over the launcher's HTTP client, as the launcher hands it in, but trusting
// the given authority so that it reaches the stand-in studio of a test.
#pragma once

#include <charconv>
#include <memory>
#include <string>

#include "lib/http/http_client.h"
#include "shell/update_transport.h"

namespace qm::shell::testing {

class HttpUpdateDownload final : public UpdateDownload {
public:
    explicit HttpUpdateDownload(http::Response response) : response_(std::move(response)) {}
    int status() const override { return response_.status(); }
    std::optional<std::uint64_t> content_length() const override {
        auto text = response_.header("Content-Length");
        std::uint64_t length = 0;
        if (!text || text->empty()) return std::nullopt;
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
        if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
        return length;
    }
    Result<std::string> read_some() override { return response_.read_some(); }

private:
    http::Response response_;
};

inline Result<UpdateFetch> http_update_fetch(const std::string& authority_pem) {
    auto config = http::launcher_client_config();
    config.root_certificates = authority_pem;
    QM_TRY(auto client, http::HttpClient::create(std::move(config)));
    return UpdateFetch([client](const std::string& url, std::optional<std::chrono::milliseconds> timeout)
                           -> Result<std::unique_ptr<UpdateDownload>> {
        QM_TRY(auto response, client.send({.url = url, .timeout = timeout}));
        return std::unique_ptr<UpdateDownload>(std::make_unique<HttpUpdateDownload>(std::move(response)));
    });
}

}  // namespace qm::shell::testing
