// One running launcher per application-data folder. The first start holds a lock in the folder
// for its whole life; a later start asks that launcher to come to the front and leaves, so two
// launchers never write the same state files. Launchers of different folders run side by side.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/instance_lock.h"
#include "platform/process_end.h"

namespace qm::shell {

inline constexpr std::string_view kInstanceLockName = "launcher.lock";

// Set by a restart to the old process's id: the new process waits for the old one to let go
// of the lock rather than leaving as a second launcher.
inline constexpr std::string_view kRestartVariable = "QM_SHELL_RESTART_OF";
inline constexpr std::chrono::seconds kRestartPatience{30};

// The application id under which the launcher of `data_folder` answers on the session bus: the
// identifier and a digest of the folder, so launchers of different folders never meet there.
std::string instance_app_id(std::string_view identifier, const std::filesystem::path& data_folder);

enum class Instance { First, Another };

struct InstanceClaim {
    Instance instance;
    std::optional<platform::InstanceLock> lock;  // held when this is the First
};

// Waits for the process `pid` to end, at most `limit`; true once it has.
using ProcessEndWait = std::function<Result<bool>(int pid, std::chrono::milliseconds limit)>;

// Takes the folder's lock (the folder must exist). When another launcher holds it and this
// process restarts the process `restarting`, waits for that process to end (at most
// `patience`) and tries once more.
Result<InstanceClaim> claim_instance(const std::filesystem::path& data_folder, std::optional<int> restarting,
                                     std::chrono::milliseconds patience = kRestartPatience,
                                     const ProcessEndWait& wait_for_end = platform::wait_for_process_end);

// The process that this one restarts, named by the environment, which then forgets it so that
// no program the launcher starts inherits it. Main thread, before any other thread runs.
std::optional<int> take_restart_origin();

}  // namespace qm::shell
