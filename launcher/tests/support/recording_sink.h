// A responder whose answer a test reads back.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "shell/responder_sink.h"

namespace qm::shell::testing {

struct Answer {
    bool ok = false;
    std::string text;  // JSON text when ok, else the error line
    bool operator==(const Answer&) const = default;
};

class RecordingSink : public Responder::Sink {
public:
    void resolved(std::string json_text) override { record({true, std::move(json_text)}); }
    void rejected(std::string text) override { record({false, std::move(text)}); }

    int count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }
    std::optional<Answer> answer() const {
        std::lock_guard lock(mutex_);
        return answer_;
    }

private:
    void record(Answer answer) {
        std::lock_guard lock(mutex_);
        ++count_;
        answer_ = std::move(answer);
    }
    mutable std::mutex mutex_;
    int count_ = 0;
    std::optional<Answer> answer_;
};

inline Answer resolved(std::string json_text) { return {true, std::move(json_text)}; }
inline Answer rejected(std::string text) { return {false, std::move(text)}; }

}  // namespace qm::shell::testing
