#include "shell/event_queue.h"

#include <utility>

namespace qm::shell {

void EventQueue::push(PendingEvent event) {
    bool was_empty;
    {
        std::lock_guard lock(mutex_);
        was_empty = pending_.empty();
        pending_.push_back(std::move(event));
    }
    // A queue that was not empty already has a drain on its way.
    if (was_empty) wake_();
}

std::deque<PendingEvent> EventQueue::take_all() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
}

}  // namespace qm::shell
