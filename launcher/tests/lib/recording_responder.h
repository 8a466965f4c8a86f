// A responder whose answer the test reads back.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "shell/responder_sink.h"

namespace qm::testing {

struct Answer {
    bool ok = false;
    std::string text;  // JSON text when ok, else the error line
};

class RecordingSink : public shell::Responder::Sink {
public:
    void resolved(std::string json_text) override { record({true, std::move(json_text)}); }
    void rejected(std::string text) override { record({false, std::move(text)}); }

    int count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // Waits up to five seconds; an empty answer means none came.
    std::optional<Answer> wait() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ > 0; });
        return answer_;
    }

private:
    void record(Answer a) {
        std::lock_guard lock(mutex_);
        ++count_;
        answer_ = std::move(a);
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
    std::optional<Answer> answer_;
};

}  // namespace qm::testing
