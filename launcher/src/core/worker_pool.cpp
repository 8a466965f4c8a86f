#include "core/worker_pool.h"

#include <algorithm>
#include <thread>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace qm {

namespace {

asio::thread_pool& pool() {
    // Never destroyed: tasks may still run while the process exits.
    static auto* workers = new asio::thread_pool(std::max(4u, std::thread::hardware_concurrency()));
    return *workers;
}

}  // namespace

void spawn_task(std::function<void()> task) { asio::post(pool(), std::move(task)); }

}  // namespace qm
