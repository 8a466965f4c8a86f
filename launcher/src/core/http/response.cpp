/*
 * Presents a running transfer as an answer: status and headers are read from it directly, and body
 * pieces are pulled on demand. An empty piece marks the end of the body.
 */
#include "core/http/response.h"

#include <utility>

#include "base/ascii_case.h"
#include "core/http/http_error.h"
#include "core/http/transfer.h"

namespace qm::http {

Response::Response(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
// Defaulted here rather than in the header, because deleting the Transfer needs its full type.
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

int Response::status() const { return transfer_->status(); }

const Headers& Response::headers() const { return transfer_->headers(); }

std::optional<std::string_view> Response::header(std::string_view name) const {
    // The returned view points into the transfer's headers, so it must not outlive them.
    for (const Header& header : transfer_->headers())
        if (equals_ignoring_ascii_case(header.name, name)) return header.value;
    return std::nullopt;
}

Result<std::string> Response::read_some() {
    std::string piece;
    QM_TRY_VOID(transfer_->read_into(piece));
    return piece;
}

Result<void> Response::read_some(std::string& piece) { return transfer_->read_into(piece); }

Result<std::string> Response::read_all(std::size_t limit) {
    std::string body;
    std::string piece;
    while (true) {
        QM_TRY_VOID(transfer_->read_into(piece));
        if (piece.empty()) return body;
        // The body never exceeds the limit, so the subtraction cannot wrap. With limit 10 and 8
        // bytes read, a piece of 2 fits and one of 3 is refused.
        if (piece.size() > limit - body.size())
            return transfer_->abandon(make_error(
                ErrorKind::BodyTooLarge, "the answer is longer than " + std::to_string(limit) + " bytes"));
        body += piece;
    }
}

}  // namespace qm::http
