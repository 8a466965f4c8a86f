/*
 * Adds the session token to a request when there is one, and sorts a 403 by searching its body as
 * plain text.
 */
#include "sync/server_answers.h"

namespace qm::sync {

http::Request with_token(http::Request request, const std::optional<std::string>& token) {
    if (token) request.bearer_token = *token;
    return request;
}

SyncError classify_forbidden(http::Response& answer) {
    auto body = answer.read_all(kErrorBodyLimit);
    if (body.ok() && body->find("\"not_owned\"") != std::string::npos) return SyncError::not_owned();
    return SyncError::signed_out();
}

}  // namespace qm::sync
