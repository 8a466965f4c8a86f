// What every transfer of one client shares: its settings, its DNS and TLS session caches
// and its idle lanes. Transfers hold it by shared pointer, so it outlives each of them.
#pragma once

#include <memory>
#include <utility>

#include "core/http/client_config.h"
#include "core/http/curl_handles.h"
#include "core/http/lane_pool.h"
#include "core/http/root_store.h"

namespace qm::http {

struct ClientCore {
    ClientCore(ClientConfig settings, std::unique_ptr<curl::Share> shared)
        : config(std::move(settings)), roots(config.root_certificates), share(std::move(shared)) {}

    ClientConfig config;
    RootStore roots;  // reads the text in `config`; outlives the lanes and their connections
    std::unique_ptr<curl::Share> share;  // declared before the lanes: their handles use it
    LanePool lanes;
};

}  // namespace qm::http
