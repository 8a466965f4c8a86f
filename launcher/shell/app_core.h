// What the application handle, the builder and the running shell share.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/instance_lock.h"
#include "shell/event_queue.h"
#include "shell/ipc_key.h"
#include "shell/shell.h"

namespace qm::shell {

class Runtime;
// Deletes the backend's runtime; the backend defines it, as only the backend knows the type.
struct RuntimeDeleter {
    void operator()(Runtime* runtime) const;
};

struct AppHandle::Core : std::enable_shared_from_this<AppHandle::Core> {
    Core();
    ~Core();

    // Fixed before the application is built.
    Result<IpcKey> key;
    std::string page_script;
    std::vector<std::unique_ptr<Plugin>> plugins;
    std::vector<std::unique_ptr<Extension>> extensions;
    SetupHook setup;
    CommandHandler commands;
    std::optional<Config> config;

    // Any thread.
    EventQueue events;
    std::mutex states_mutex;
    std::map<std::type_index, std::shared_ptr<void>> states;

    // Main thread only: the data folder's lock, held for the life of the process, and the
    // application id under which this launcher answers a later start of the same folder.
    std::optional<platform::InstanceLock> instance_lock;
    std::string instance_app_id;

    // Main thread only; exists from the moment the event loop is ready.
    std::unique_ptr<Runtime, RuntimeDeleter> runtime;
};

namespace detail {

struct CoreAccess {
    static AppHandle::Core& core(const AppHandle& app) { return *app.core_; }
};

}  // namespace detail

// What the backend implements besides the runtime: scheduling delivery of the queued events on
// the main loop, running that loop on the calling thread for the rest of the process's life,
// and asking the launcher that answers under an application id to come to the front (false
// when none answered).
void schedule_event_drain(std::weak_ptr<AppHandle::Core> core);
[[noreturn]] void run_main_loop(std::shared_ptr<AppHandle::Core> core);
bool present_running_instance(const std::string& app_id);

// Makes this process the launcher of its data folder (instance.h), or, when another launcher
// has the folder, asks it to come to the front, says so in one line and ends the process. Main
// thread, before the window is made.
void settle_instance(AppHandle::Core& core, std::optional<int> restarting);

}  // namespace qm::shell
