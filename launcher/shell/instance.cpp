/*
 * Decides at start whether this process is the launcher for its data folder. settle_instance()
 * claims the folder's lock and either stores it in the core or brings the running launcher forward
 * and ends the process. A restarted launcher passes in the process id read by
 * take_restart_origin(), which lets the claim wait for its predecessor.
 */
#include "shell/instance.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "base/sha256.h"
#include "platform/durable_write.h"
#include "platform/path_text.h"
#include "shell/app_core.h"
#include "shell/end_process.h"

namespace qm::shell {

std::string instance_app_id(std::string_view identifier, const std::filesystem::path& data_folder) {
    Sha256 digest;
    // The path's text is hashed as given, so both launchers must spell the folder alike to reach
    // the same id. The first 16 hex digits keep 64 bits of the digest.
    digest.update(data_folder.native());
    // An element of an application id must not begin with a digit.
    return std::string(identifier) + ".d" + digest.hex_digest().substr(0, 16);
}

Result<InstanceClaim> claim_instance(const std::filesystem::path& data_folder, std::optional<int> restarting,
                                     std::chrono::milliseconds patience, const ProcessEndWait& wait_for_end) {
    const auto file = data_folder / std::string(kInstanceLockName);
    QM_TRY(auto lock, platform::InstanceLock::try_acquire(file));
    if (!lock && restarting) {
        QM_TRY(bool ended, wait_for_end(*restarting, patience));
        // If the old process outlasts the patience, the lock stays empty and the claim reports
        // Another, as for an ordinary second start.
        if (ended) {
            QM_TRY(auto again, platform::InstanceLock::try_acquire(file));
            lock = std::move(again);
        }
    }
    if (!lock) return InstanceClaim{Instance::Another, std::nullopt};
    return InstanceClaim{Instance::First, std::move(lock)};
}

std::optional<int> take_restart_origin() {
    const std::string name(kRestartVariable);
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    const std::string_view text(value);
    int pid = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    // The whole text must be a positive number: "412" passes, while "412x", "-5", "0" and an
    // overflowing value do not. This is settled before unsetenv, after which the text may no
    // longer be read.
    const bool usable = error == std::errc() && end == text.data() + text.size() && pid > 0;
    ::unsetenv(name.c_str());
    if (!usable) return std::nullopt;
    return pid;
}

void settle_instance(AppHandle::Core& core, std::optional<int> restarting) {
    const AppHandle app(core.shared_from_this());
    auto folder = app.app_data_dir();
    // A data folder the launcher cannot have fails the start in setup, which says why.
    if (!folder || !create_folders(*folder)) return;
    auto claim = claim_instance(*folder, restarting);
    if (!claim) {
        std::fprintf(stderr, "Cannot lock %s: %s\n", path_text(*folder).c_str(), claim.error().message.c_str());
        return;
    }
    const std::string app_id = instance_app_id(app.config().identifier, *folder);
    if (claim->instance == Instance::Another) {
        present_running_instance(app_id);
        std::fprintf(stderr, "%s is already running for %s\n", app.config().product_name.c_str(),
                     path_text(*folder).c_str());
        end_process(0);
    }
    // The core takes over the lock, which keeps the folder claimed after this function returns.
    core.instance_lock = std::move(claim->lock);
    core.instance_app_id = app_id;
}

}  // namespace qm::shell
