// Events on their way to the page. Any thread may push; the main loop takes them in push order.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace qm::shell {

struct PendingEvent {
    std::string name;
    std::string payload_json;
};

class EventQueue {
public:
    // wake runs on the pushing thread each time the queue stops being empty; it must only
    // schedule a drain, never drain itself.
    explicit EventQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

    void push(PendingEvent event);
    std::deque<PendingEvent> take_all();

private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<PendingEvent> pending_;
};

}  // namespace qm::shell
