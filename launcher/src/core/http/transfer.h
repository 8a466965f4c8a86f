// One exchange on one lane: sets the lane's easy handle up for the request, then drives it
// only while a caller waits for the headers or for the next piece of the body, and applies
// the read timeout to those waits.
#pragma once

#include <array>
#include <cstddef>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/http/client_core.h"
#include "core/http/header_block.h"
#include "core/http/request.h"
#include "base/result.h"

namespace qm::http {

class Transfer {
public:
    static Result<std::unique_ptr<Transfer>> start(std::shared_ptr<ClientCore> core, Request request);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Waits until the headers of the final answer, after any redirects, are in.
    Result<void> await_headers();
    // Puts the next piece of the body into `piece`, replacing what it held; an empty piece
    // once the body has ended. The caller's buffer is kept for later pieces, so a caller that
    // passes the same few buffers back allocates nothing while it reads.
    Result<void> read_into(std::string& piece);
    // Ends the exchange with `error`; every later read answers it.
    Error abandon(Error error);

    int status() const { return status_; }
    const Headers& headers() const { return headers_; }

private:
    friend struct TransferCallbacks;
    using Clock = std::chrono::steady_clock;
    enum class Goal { Headers, BodyPiece };
    // What curl reads from the socket at once, and the most a piece handed out may hold.
    static constexpr long kReceiveBuffer = 256 * 1024;
    static constexpr std::size_t kPieceLimit = 1024 * 1024;

    Transfer(std::shared_ptr<ClientCore> core, Lane lane, Request request);
    Result<void> configure();
    Result<void> pump(Goal goal);
    bool reached(Goal goal) const;
    void step(Goal goal, Clock::time_point resumed);
    void collect_result();
    void note_upload_progress();
    void detach();

    // What curl hands over.
    void header_line(std::string_view line);
    // False when the piece waiting for the caller is full: curl keeps the bytes until then.
    bool body_bytes(std::string_view bytes);
    long curl_status() const;
    void take_final_headers();
    void touch() { last_activity_ = core_->config.read_clock(); }

    std::shared_ptr<ClientCore> core_;
    Lane lane_;
    Request request_;  // curl reads the body from here while sending
    curl::Slist header_list_;
    std::array<char, 256> error_text_{};  // curl's CURL_ERROR_SIZE; checked where curl is seen
    bool attached_ = false;

    // curl sends a request again on a new connection when a kept one closes before any
    // answer; the server may have acted on the first, so that ends the exchange instead.
    bool request_sent_ = false;   // on this hop of the exchange
    bool answer_begun_ = false;   // a byte of the hop's answer has come
    bool refused_resend_ = false;

    // The read clock runs from the moment a request is about to go out on a ready connection
    // until the answer has ended; it stops while a new connection is set up (the connect
    // timeout covers that) and restarts on every byte received or sent.
    bool read_clock_running_ = false;
    Clock::time_point last_activity_{};
    long long uploaded_ = 0;

    HeaderBlock block_;  // the header block being read; a redirect's is dropped
    bool headers_ready_ = false;
    int status_ = 0;
    Headers headers_;
    std::string body_;  // received and not yet handed out
    bool paused_ = false;  // curl holds back the body until the caller has taken body_
    bool done_ = false;
    std::optional<Error> failure_;
};

}  // namespace qm::http
