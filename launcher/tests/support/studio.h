// The stand-in studio server as a child process of a test: started on free ports, with
// its own state folder, driven through its control calls, stopped with SIGTERM.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/http/http_client.h"
#include "base/result.h"

namespace qm::testing {

class Studio {
public:
    // With no state folder the studio gets a fresh one, and so a fresh test authority,
    // which is removed again when the studio goes.
    static Result<std::unique_ptr<Studio>> start(std::optional<std::filesystem::path> state = std::nullopt);
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    // Sends SIGTERM and waits; fails unless the studio ends by itself with status 0.
    Result<void> stop();

    std::string url(std::string_view path_and_query) const;  // https://localhost:<port>...
    std::string http_url(std::string_view path_and_query) const;
    std::string proxy_address() const;  // http://127.0.0.1:<proxy port>
    int port() const { return port_; }
    const std::string& authority_pem() const { return authority_pem_; }

    Result<void> reset() const;
    Result<void> fault(const nlohmann::json& script) const;
    // Every answer held by a stall fault goes on at once.
    Result<void> unstall() const;
    // Every request since the last reset, oldest first.
    Result<nlohmann::json> log() const;
    // The log, pretty-printed, for the message of a failing assertion.
    std::string log_text() const;

private:
    Studio() = default;
    Result<void> read_announcement();
    Result<nlohmann::json> control(http::Method method, std::string_view path, std::string body) const;

    pid_t pid_ = -1;
    int stdout_fd_ = -1;
    std::filesystem::path state_;
    bool owns_state_ = false;
    int port_ = 0;
    int http_port_ = 0;
    int proxy_port_ = 0;
    std::string authority_pem_;
    std::optional<http::HttpClient> control_;
};

}  // namespace qm::testing
