/*
 * Checks a request, starts a transfer on the shared core and hands it over as a Response once the
 * headers are in. fetch builds on send and then reads the body to its end. Each step returns early
 * on failure, so a refused request never starts a transfer.
 */
#include "core/http/http_client.h"

#include <utility>

#include "core/http/client_core.h"
#include "core/http/request_checks.h"
#include "core/http/transfer.h"

namespace qm::http {

HttpClient::HttpClient(std::shared_ptr<ClientCore> core) : core_(std::move(core)) {}

Result<HttpClient> HttpClient::create(ClientConfig config) {
    if (config.root_certificates.empty())
        return make_error(ErrorKind::Other, "the HTTP client has no root certificates");
    if (config.read_timeout.count() <= 0 || config.connect_timeout.count() <= 0)
        return make_error(ErrorKind::Other, "the HTTP client's timeouts must be positive");
    QM_TRY(auto share, curl::Share::make());
    // Shared ownership lets a transfer keep the core after the client itself is gone.
    auto core = std::make_shared<ClientCore>(std::move(config), std::move(share));
    return HttpClient(std::move(core));
}

Result<Response> HttpClient::send(Request request) const {
    QM_TRY_VOID(check_request(request));
    QM_TRY(auto transfer, Transfer::start(core_, std::move(request)));
    QM_TRY_VOID(transfer->await_headers());
    return Response(std::move(transfer));
}

Result<CompleteResponse> HttpClient::fetch(Request request, std::size_t body_limit) const {
    QM_TRY(Response response, send(std::move(request)));
    QM_TRY(std::string body, response.read_all(body_limit));
    // Status and headers are copied out, because the Response ends with this call.
    return CompleteResponse{response.status(), response.headers(), std::move(body)};
}

}  // namespace qm::http
