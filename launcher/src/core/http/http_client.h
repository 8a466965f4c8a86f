// The launcher's one HTTP client. Copies share one set of connections, DNS answers and TLS
// sessions; every member may be called from any thread at the same time.
//
//   QM_TRY(auto answer, client.fetch({.url = server + "/api/games"}, 1 << 20));
//
// Statuses are answers, not failures: a 404 comes back as a response. Failures are
// qm::Error values whose kind (http::kind_of) says what went wrong, with curl's message.
#pragma once

#include <cstddef>
#include <memory>

#include "core/http/client_config.h"
#include "core/http/http_error.h"
#include "core/http/request.h"
#include "core/http/response.h"
#include "base/result.h"

namespace qm::http {

struct ClientCore;

class HttpClient {
public:
    static Result<HttpClient> create(ClientConfig config);

    // Sends the request and waits for the headers of the final answer, after redirects.
    Result<Response> send(Request request) const;
    // Sends the request and reads the whole answer, refusing a body longer than `body_limit`.
    Result<CompleteResponse> fetch(Request request, std::size_t body_limit) const;

private:
    explicit HttpClient(std::shared_ptr<ClientCore> core);

    std::shared_ptr<ClientCore> core_;
};

}  // namespace qm::http
