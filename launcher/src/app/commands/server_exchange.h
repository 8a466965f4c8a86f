// One request of a catalogue command, judged in the order every one of them uses: sending,
// then the status, then the body.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "core/http/http_client.h"
#include "base/result.h"

namespace qm {

// The whole exchange, from the connection to the end of the answer body.
inline constexpr std::chrono::milliseconds kServerCallLimit{20'000};
// No answer of the API server is read without a bound; a catalogue is far smaller.
inline constexpr std::size_t kServerAnswerLimit = 16 * 1024 * 1024;

struct Exchange {
    enum class Outcome { Answered, NotSent, BadStatus, BodyUnreadable };
    Outcome outcome = Outcome::NotSent;
    int status = 0;
    std::string body;
    Error error;  // the client's failure, for NotSent and BodyUnreadable
};

// Statuses 200 to 299 count as answered; the body is read only for them.
Exchange exchange(const http::HttpClient& client, http::Request request, std::size_t body_limit);

}  // namespace qm
