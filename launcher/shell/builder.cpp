/*
 * Gathers the parts of an application in a shared core, checks the configuration against them and
 * hands the core on as an App. The constructor makes the IPC key and the page script that carries
 * it, but a failure there is reported only by build. A failed build keeps the gathered parts; a
 * successful one leaves the builder a fresh core without a key, so one builder makes one
 * application.
 */
#include <set>
#include <utility>

#include "platform/executable_path.h"
#include "shell/app_core.h"
#include "shell/builtin_groups.h"
#include "shell/page_script.h"

namespace qm::shell {

namespace {

Result<void> check_usable(const Config& config, const std::vector<std::unique_ptr<Plugin>>& plugins) {
    const WindowConfig& window = config.window;
    if (window.label.empty()) return make_error("the configuration declares no window");
    if (window.width <= 0 || window.height <= 0) return make_error("the window " + window.label + " has no size");
    // Table paths begin with "/", so "index.html" is looked up as "/index.html".
    std::string page = window.url.starts_with('/') ? window.url : "/" + window.url;
    if (config.assets.find(page) == nullptr)
        return make_error("the page " + window.url + " of the window " + window.label + " is not among the assets");
    if (config.identifier.empty()) return make_error("the configuration has no identifier");
    // Starting from the built-in names makes a plugin that claims "window" fail in the same way as
    // two plugins claiming one group.
    std::set<std::string_view> groups(kBuiltinGroups.begin(), kBuiltinGroups.end());
    for (const auto& plugin : plugins) {
        if (!groups.insert(plugin->group()).second)
            return make_error("two handlers claim the shell operations of the group " + std::string(plugin->group()));
    }
    return {};
}

}  // namespace

Builder::Builder() : core_(std::make_shared<AppHandle::Core>()) {
    // Recorded before anything can replace the file on disk, for a later restart.
    (void)platform::executable_path();
    core_->key = IpcKey::generate();
    if (core_->key) core_->page_script = ipc_page_script(core_->key.value());
}

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
    core_->plugins.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::extension(std::unique_ptr<Extension> extension) {
    core_->extensions.push_back(std::move(extension));
    return *this;
}

Builder& Builder::setup(SetupHook hook) {
    core_->setup = std::move(hook);
    return *this;
}

Builder& Builder::invoke_handler(CommandHandler handler) {
    core_->commands = std::move(handler);
    return *this;
}

Result<App> Builder::build(Config config) {
    if (!core_->key) return make_error("cannot make the IPC key: " + core_->key.error().message);
    QM_TRY_VOID(check_usable(config, core_->plugins));
    // Stored only after the checks, so a refused configuration never reaches the core.
    core_->config = std::move(config);
    return App(std::exchange(core_, std::make_shared<AppHandle::Core>()));
}

App::App(std::shared_ptr<AppHandle::Core> core) : core_(std::move(core)) {}

AppHandle App::handle() const { return AppHandle(core_); }

// Does not return: the main loop keeps this thread until the process ends.
void App::run() { run_main_loop(core_); }

}  // namespace qm::shell
