// What a caller asks of the HTTP client.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm::http {

enum class Method { Get, Post };

struct Header {
    std::string name{};
    std::string value{};
};
using Headers = std::vector<Header>;

// Members have initializers so that callers can name just the ones they set:
//   Request{.url = address, .bearer_token = token}
struct Request {
    Method method = Method::Get;
    std::string url{};  // http or https; redirects may only lead to https
    Headers headers{};
    std::string body{};                         // sent with Post
    std::optional<std::string> bearer_token{};  // sent as "Authorization: Bearer <token>"
    // The whole exchange, reading the body included; none unless the caller sets one.
    std::optional<std::chrono::milliseconds> timeout{};
    // Asked at least every kStopCheckInterval while the client waits for the server; once it
    // answers true, the exchange ends with ErrorKind::Stopped. Called on the caller's thread.
    std::function<bool()> stop{};
};

inline constexpr std::chrono::milliseconds kStopCheckInterval{200};

}  // namespace qm::http
