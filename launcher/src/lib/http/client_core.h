// What every transfer of one client shares: its settings, its DNS and TLS session caches
// and its idle lanes. Transfers hold it by shared pointer, so it outlives each of them.
#pragma once

#include <memory>

#include "lib/http/client_config.h"
#include "lib/http/curl_handles.h"
#include "lib/http/lane_pool.h"

namespace qm::http {

struct ClientCore {
    ClientConfig config;
    std::unique_ptr<curl::Share> share;  // declared before the lanes: their handles use it
    LanePool lanes;
};

}  // namespace qm::http
