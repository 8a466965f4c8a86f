#include "core/http/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "core/http/http_error.h"

namespace qm::http {

Transfer::Transfer(std::shared_ptr<ClientCore> core, Lane lane, Request request)
    : core_(std::move(core)), lane_(std::move(lane)), request_(std::move(request)) {}

Result<std::unique_ptr<Transfer>> Transfer::start(std::shared_ptr<ClientCore> core, Request request) {
    QM_TRY(Lane lane, core->lanes.take());
    std::unique_ptr<Transfer> transfer{new Transfer(std::move(core), std::move(lane), std::move(request))};
    QM_TRY_VOID(transfer->configure());
    const CURLMcode code = curl_multi_add_handle(transfer->lane_.multi.get(), transfer->lane_.easy.get());
    if (code != CURLM_OK) return make_error(ErrorKind::Other, curl_multi_strerror(code));
    transfer->attached_ = true;
    return transfer;
}

Transfer::~Transfer() {
    detach();
    // An idle lane must not point at this transfer's callbacks and buffers.
    curl_easy_reset(lane_.easy.get());
    core_->lanes.put_back(std::move(lane_));
}

Result<void> Transfer::await_headers() { return pump(Goal::Headers); }

Result<void> Transfer::read_into(std::string& piece) {
    piece.clear();
    QM_TRY_VOID(pump(Goal::BodyPiece));
    piece.swap(body_);
    return {};
}

Error Transfer::abandon(Error error) {
    detach();
    body_.clear();
    failure_ = error;
    return error;
}

bool Transfer::reached(Goal goal) const {
    return goal == Goal::Headers ? headers_ready_ : !body_.empty();
}

// What arrived before a failure is handed out first (headers, then body), so that a caller
// keeps every byte that did arrive; the failure follows on the next read.
Result<void> Transfer::pump(Goal goal) {
    const Clock::time_point resumed = core_->config.read_clock();
    while (true) {
        if (reached(goal)) return {};
        if (failure_) return *failure_;
        if (done_) {
            if (!headers_ready_) take_final_headers();
            return {};
        }
        if (request_.stop && request_.stop())
            return abandon(make_error(ErrorKind::Stopped, "the request was stopped by the launcher"));
        step(goal, resumed);
    }
}

// One round of curl's work, then a wait for the sockets, no longer than the read clock
// allows. The wait only counts from `resumed`: time the caller spends between reads is not
// a wait for the server.
void Transfer::step(Goal goal, Clock::time_point resumed) {
    if (paused_) {
        // Resuming hands the held-back bytes over at once, possibly pausing again.
        paused_ = false;
        touch();
        const CURLcode resumed_code = curl_easy_pause(lane_.easy.get(), CURLPAUSE_CONT);
        if (resumed_code != CURLE_OK) {
            abandon(curl::error_from_code(resumed_code, nullptr));
            return;
        }
        if (reached(goal)) return;
    }
    int running = 0;
    const CURLMcode performed = curl_multi_perform(lane_.multi.get(), &running);
    if (performed != CURLM_OK) {
        abandon(make_error(ErrorKind::Other, curl_multi_strerror(performed)));
        return;
    }
    collect_result();
    note_upload_progress();
    if (done_ || failure_ || reached(goal)) return;

    auto wait = request_.stop ? kStopCheckInterval : std::chrono::milliseconds(1000);
    if (read_clock_running_) {
        const auto read_timeout = core_->config.read_timeout;
        const auto waited = core_->config.read_clock() - std::max(resumed, last_activity_);
        if (waited >= read_timeout) {
            abandon(make_error(ErrorKind::Timeout,
                               "Read timed out: no data from the server for " +
                                   std::to_string(read_timeout.count()) + " milliseconds"));
            return;
        }
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(read_timeout - waited));
    }
    const CURLMcode polled = curl_multi_poll(lane_.multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
    if (polled != CURLM_OK) abandon(make_error(ErrorKind::Other, curl_multi_strerror(polled)));
}

void Transfer::collect_result() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(lane_.multi.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        done_ = true;
        read_clock_running_ = false;
        if (refused_resend_)
            failure_ = make_error(ErrorKind::ConnectionLost, "the connection closed before the server answered");
        else if (message->data.result != CURLE_OK)
            failure_ = curl::error_from_code(message->data.result, error_text_.data());
    }
}

void Transfer::note_upload_progress() {
    curl_off_t uploaded = 0;
    curl_easy_getinfo(lane_.easy.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    if (uploaded != uploaded_) {
        uploaded_ = uploaded;
        touch();
    }
}

// Leaving the multi handle before the end closes the connection, since its state is unknown;
// after a complete exchange the connection stays in the lane for the next one.
void Transfer::detach() {
    if (!attached_) return;
    curl_multi_remove_handle(lane_.multi.get(), lane_.easy.get());
    attached_ = false;
}

void Transfer::header_line(std::string_view line) {
    touch();
    answer_begun_ = true;
    if (headers_ready_) return;  // trailers of a chunked body
    if (block_.add(line) != HeaderBlock::Line::End) return;
    // Interim answers (1xx) and the redirects that curl follows (3xx with a Location) are
    // not the final answer; curl reads past them on its own.
    const long status = curl_status();
    const bool interim = status >= 100 && status < 200;
    const bool followed = status >= 300 && status < 400 && block_.has_location();
    if (!interim && !followed) take_final_headers();
}

bool Transfer::body_bytes(std::string_view bytes) {
    touch();
    // curl hands out no body of an answer it follows, so a body belongs to the final answer.
    if (!headers_ready_) take_final_headers();
    // One round of curl's work may read many times over; what the caller has not taken yet
    // stays bounded.
    if (!body_.empty() && body_.size() + bytes.size() > kPieceLimit) {
        paused_ = true;
        return false;
    }
    body_.append(bytes);
    return true;
}

long Transfer::curl_status() const {
    long status = 0;
    curl_easy_getinfo(lane_.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

void Transfer::take_final_headers() {
    status_ = static_cast<int>(curl_status());
    headers_ = block_.take();
    headers_ready_ = true;
}

}  // namespace qm::http
