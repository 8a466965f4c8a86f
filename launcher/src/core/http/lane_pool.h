// Idle transfer lanes, kept so that their connections are reused. A lane is a curl multi
// handle with one easy handle; the multi handle holds the lane's open connections, so the
// next transfer on the lane, from whichever thread, finds them.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "core/http/curl_handles.h"
#include "base/result.h"

namespace qm::http {

struct Lane {
    curl::Multi multi;
    curl::Easy easy;  // never attached to `multi` while the lane is idle
};

class LanePool {
public:
    // The most recently used idle lane, whose connection is the likeliest to be alive, or a
    // new lane when none is idle.
    Result<Lane> take();
    void put_back(Lane lane);

private:
    // Beyond this many idle lanes, a returned lane is closed with its connections.
    static constexpr std::size_t kMaxIdle = 16;

    std::mutex mutex_;
    std::vector<Lane> idle_;
};

}  // namespace qm::http
