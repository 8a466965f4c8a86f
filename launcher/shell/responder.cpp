#include <cassert>
#include <utility>

#include "shell/responder_sink.h"

namespace qm::shell {

namespace {

// The page receives one line of text; a line break would make a second one.
std::string one_line(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

Responder::Responder(std::shared_ptr<Sink> sink) : sink_(std::move(sink)) { assert(sink_); }
Responder::Responder(Responder&&) noexcept = default;

Responder& Responder::operator=(Responder&& other) noexcept {
    if (this != &other) {
        if (sink_) sink_->rejected("The call was dropped without an answer");
        sink_ = std::move(other.sink_);
    }
    return *this;
}

Responder::~Responder() {
    if (sink_) sink_->rejected("The call was dropped without an answer");
}

void Responder::resolve(nlohmann::json value) {
    assert(sink_ && "a call is answered once");
    if (!sink_) return;
    // Text that is not valid UTF-8 must not make the answer itself fail.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::exchange(sink_, nullptr)->resolved(std::move(text));
}

void Responder::resolve_ordered(const nlohmann::ordered_json& value) {
    assert(sink_ && "a call is answered once");
    if (!sink_) return;
    std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::exchange(sink_, nullptr)->resolved(std::move(text));
}

void Responder::reject(std::string text) {
    assert(sink_ && "a call is answered once");
    if (!sink_) return;
    std::exchange(sink_, nullptr)->rejected(one_line(std::move(text)));
}

}  // namespace qm::shell
