/*
 * Implements the handle through which application code reaches the shared Core. Events are turned
 * into JSON text on the calling thread and queued for the main loop; states are kept one per C++
 * type under a mutex. config(), and app_data_dir() which uses it, need an application that has
 * been built.
 */
#include <cassert>

#include "platform/known_folders.h"
#include "shell/app_core.h"

namespace qm::shell {

// weak_from_this is called when the queue asks for a drain, as no shared_ptr owns the core during
// construction.
AppHandle::Core::Core()
    : key(make_error("the IPC key is made by the builder")),
      events([this] { schedule_event_drain(weak_from_this()); }) {}
AppHandle::Core::~Core() = default;

AppHandle::AppHandle(std::shared_ptr<Core> core) : core_(std::move(core)) { assert(core_); }

void AppHandle::emit(std::string_view event, nlohmann::json payload) const {
    // Invalid UTF-8 in a text is replaced; by default dump would throw.
    core_->events.push({std::string(event), payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

void AppHandle::emit_ordered(std::string_view event, const nlohmann::ordered_json& payload) const {
    core_->events.push({std::string(event), payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
}

Result<std::filesystem::path> AppHandle::app_data_dir() const {
    QM_TRY(auto data, platform::data_dir());
    return data / config().identifier;
}

Result<std::filesystem::path> AppHandle::home_dir() const { return platform::home_dir(); }

const Config& AppHandle::config() const {
    assert(core_->config && "the configuration exists once the application is built");
    return *core_->config;
}

void AppHandle::manage_any(std::type_index type, std::shared_ptr<void> state) const {
    std::lock_guard lock(core_->states_mutex);
    core_->states[type] = std::move(state);
}

std::shared_ptr<void> AppHandle::state_any(std::type_index type) const {
    std::lock_guard lock(core_->states_mutex);
    auto found = core_->states.find(type);
    return found == core_->states.end() ? nullptr : found->second;
}

}  // namespace qm::shell
