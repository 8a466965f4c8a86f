// A responder whose answer a test reads back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "shell/responder_sink.h"
#include "support/watchdog.h"

namespace qm::testing {

struct Answer {
    bool ok = false;
    std::string text;  // JSON text when ok, else the error line
    bool operator==(const Answer&) const = default;
};

inline Answer resolved(std::string json_text) { return {true, std::move(json_text)}; }
inline Answer rejected(std::string text) { return {false, std::move(text)}; }

inline void PrintTo(const Answer& answer, std::ostream* out) {
    *out << (answer.ok ? "resolved " : "rejected ") << answer.text;
}

class RecordingSink : public shell::Responder::Sink {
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
    // Waits for an answer from another thread; none by the time a test counts as stuck
    // means none is coming.
    std::optional<Answer> wait() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kStuckAfter, [&] { return count_ > 0; });
        return answer_;
    }

private:
    void record(Answer answer) {
        std::lock_guard lock(mutex_);
        ++count_;
        answer_ = std::move(answer);
        changed_.notify_all();
    }
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
    std::optional<Answer> answer_;
};

}  // namespace qm::testing
