#include "platform/executable_path.h"
#include "platform/process_end.h"
#include "platform/spawn.h"
#include "shell/end_process.h"
#include "shell/instance.h"
#include "shell/shell.h"

namespace qm::shell {

namespace {

class ProcessPlugin final : public Plugin {
public:
    std::string_view group() const override { return "process"; }
    bool handle(std::string_view operation, const nlohmann::json&, Responder& responder, const AppHandle&) override {
        if (operation != "restart") return false;
        const auto& executable = platform::executable_path();
        if (!executable) {
            responder.reject(executable.error().message);
            return true;
        }
        // The path was recorded at start, so a restart after an update runs the new file. The
        // new process waits for this one to end before it takes the data folder's lock.
        auto started = platform::spawn_detached(
            {.program = executable.value(),
             .arguments = {},
             .working_dir = {},
             .extra_environment = {{std::string(kRestartVariable), std::to_string(platform::current_process_id())}}});
        if (!started) {
            responder.reject("Could not restart the launcher: " + started.error().message);
            return true;
        }
        end_process(0);
    }
};

}  // namespace

std::unique_ptr<Plugin> process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace qm::shell
