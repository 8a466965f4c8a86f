/*
 * Keeps idle lanes as a stack under one mutex: lanes are returned to the end and taken from there.
 */
#include "core/http/lane_pool.h"

#include <utility>

namespace qm::http {

Result<Lane> LanePool::take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            Lane lane = std::move(idle_.back());
            idle_.pop_back();
            return lane;
        }
    }
    // Made outside the lock, so that other threads need not wait for it.
    QM_TRY(curl::Multi multi, curl::make_multi());
    QM_TRY(curl::Easy easy, curl::make_easy());
    return Lane{std::move(multi), std::move(easy)};
}

void LanePool::put_back(Lane lane) {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMaxIdle) idle_.push_back(std::move(lane));
}

}  // namespace qm::http
