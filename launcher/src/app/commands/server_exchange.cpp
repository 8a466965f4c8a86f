/*
 * Runs one HTTP request and sorts the result into four outcomes, returning at the first step that
 * fails, so a caller can switch on the outcome alone.
 */
#include "app/commands/server_exchange.h"

#include <utility>

namespace qm {

Exchange exchange(const http::HttpClient& client, http::Request request, std::size_t body_limit) {
    Exchange out;
    auto response = client.send(std::move(request));
    if (!response.ok()) {
        out.outcome = Exchange::Outcome::NotSent;
        out.error = response.error();
        return out;
    }
    out.status = response->status();
    // The status is kept in out.status, so the caller can still name it.
    if (out.status < 200 || out.status > 299) {
        out.outcome = Exchange::Outcome::BadStatus;
        return out;
    }
    auto body = response->read_all(body_limit);
    if (!body.ok()) {
        out.outcome = Exchange::Outcome::BodyUnreadable;
        out.error = body.error();
        return out;
    }
    out.outcome = Exchange::Outcome::Answered;
    out.body = std::move(body).value();
    return out;
}

}  // namespace qm
