// How the HTTP client is set up. The launcher builds its one client from
// launcher_client_config(); tests change single fields, such as a shorter read timeout.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace qm::http {

struct ClientConfig {
    std::string user_agent;
    std::chrono::milliseconds connect_timeout;
    // The longest wait for the answer to begin, and then for each further piece of its body.
    std::chrono::milliseconds read_timeout;
    long max_redirects;  // in a row, within one request
    std::chrono::seconds idle_connection_lifetime;
    std::string root_certificates;  // PEM; the only certificates a server may chain up to
    // What the read timeout is measured on; tests hand in a clock that moves when they say.
    std::function<std::chrono::steady_clock::time_point()> read_clock = [] { return std::chrono::steady_clock::now(); };
};

// The launcher's settings, with the root certificates compiled into the program.
ClientConfig launcher_client_config();

// The root certificates compiled into the program: the Mozilla set and, in local and test
// builds, the stand-in studio's test authority.
std::string_view embedded_root_certificates();

}  // namespace qm::http
