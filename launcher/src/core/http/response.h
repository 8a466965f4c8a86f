// The answer to one request: its status and headers at once, its body as the caller reads it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/http/request.h"
#include "base/result.h"

namespace qm::http {

class Transfer;

class Response {
public:
    explicit Response(std::unique_ptr<Transfer> transfer);
    Response(Response&&) noexcept;
    Response& operator=(Response&&) noexcept;
    // Dropping an answer before its end closes its connection.
    ~Response();

    int status() const;
    const Headers& headers() const;
    // The first header of that name, compared without letter case.
    std::optional<std::string_view> header(std::string_view name) const;

    // The next piece of the body; an empty piece means the body has ended.
    Result<std::string> read_some();
    // The same into `piece`, whose buffer is reused: for long bodies read piece by piece.
    Result<void> read_some(std::string& piece);
    // The whole body; fails, and stops reading, once it is longer than `limit` bytes.
    Result<std::string> read_all(std::size_t limit);

private:
    std::unique_ptr<Transfer> transfer_;
};

// An answer read to its end.
struct CompleteResponse {
    int status = 0;
    Headers headers{};
    std::string body{};
};

}  // namespace qm::http
