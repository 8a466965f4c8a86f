/*
 * Wraps the launcher's HTTP response in the shell's UpdateDownload interface, so that the updater
 * reads status, length and body through that interface alone.
 */
#include "app/update_fetch.h"

#include <charconv>
#include <utility>

namespace qm {

namespace {

class HttpUpdateDownload final : public shell::UpdateDownload {
public:
    explicit HttpUpdateDownload(http::Response response) : response_(std::move(response)) {}
    int status() const override { return response_.status(); }
    // The length is known only if the whole header is decimal digits that fit 64 bits: "1024"
    // gives 1024, while "1024 bytes" and "-1" give nothing.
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

}  // namespace

Result<std::unique_ptr<shell::UpdateDownload>> open_update_download(const http::HttpClient& client,
                                                                    const std::string& url,
                                                                    std::optional<std::chrono::milliseconds> timeout) {
    // Only a failed send is an error here; a response is wrapped whatever its status, so a caller
    // must check status() itself.
    QM_TRY(auto response, client.send({.url = url, .timeout = timeout}));
    return std::unique_ptr<shell::UpdateDownload>(std::make_unique<HttpUpdateDownload>(std::move(response)));
}

}  // namespace qm
