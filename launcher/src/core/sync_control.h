#pragma once

#include <atomic>
#include <cstdint>

namespace qm {

// The shared control flag of one running sync; the latest request wins.
enum class SyncRequest : std::uint8_t { Run = 0, Pause = 1, Cancel = 2 };

struct SyncControl {
    std::atomic<SyncRequest> request{SyncRequest::Run};
};

}  // namespace qm
