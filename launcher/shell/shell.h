// The application shell: one window with a web view, the embedded interface, IPC with the
// page, events, permissions and plugins. It knows nothing of games; the launcher plugs in
// through a setup hook and a command handler.
#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "shell/config.h"

namespace qm::shell {

class AppHandle;
class Runtime;  // the backend's running window and view
namespace detail {
struct CoreAccess;
}

// Answers one page call exactly once, from any thread. Dropping an unanswered responder
// rejects the call, so a page promise never hangs.
class Responder {
public:
    struct Sink;
    explicit Responder(std::shared_ptr<Sink> sink);
    Responder(Responder&&) noexcept;
    Responder& operator=(Responder&&) noexcept;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    void resolve(nlohmann::json value);  // written as compact JSON; null for "no value"
    void resolve_ordered(const nlohmann::ordered_json& value);  // keeps the keys in their order
    void reject(std::string text);       // one line of error text

private:
    std::shared_ptr<Sink> sink_;
};

// One call of a launcher command from the page.
struct Call {
    std::string name;
    nlohmann::json args;  // always an object
    Responder responder;
};

// Returns false, leaving the responder untouched, when the name is not one of its commands;
// the shell then rejects the call with "Command {name} not found".
using CommandHandler = std::function<bool(Call& call, const AppHandle& app)>;
using SetupHook = std::function<Result<void>(AppHandle& app)>;

// A shell operation group offered to the page ("dialog", "updater", "process").
class Plugin {
public:
    virtual ~Plugin() = default;
    virtual std::string_view group() const = 0;
    // Called on the main thread for a granted operation of this group. Returns false when the
    // plugin does not offer that operation.
    virtual bool handle(std::string_view operation, const nlohmann::json& args, Responder& responder,
                        const AppHandle& app) = 0;
};

// A part that a build adds to the running shell beyond its plugins: the build that the
// end-to-end tests drive adds WebDriver's hold on the window (shell/automation.h). The backend
// asks it while it makes the window and its view, all on the main thread.
class Extension {
public:
    // What an extension keeps while the window lives; the backend lets it go before the view.
    class Attachment {
    public:
        virtual ~Attachment() = default;
        // Told of each navigation the view refused, which leaves no trace in the page.
        virtual void navigation_refused(std::string_view /*address*/) {}
    };

    virtual ~Extension() = default;
    // Scripts for the top frame at document start, run before the IPC script.
    virtual std::vector<std::string_view> document_scripts() const = 0;
    // Whether a WebDriver session rather than a person drives the view.
    virtual bool driven_by_webdriver() const = 0;
    // Called once the web context exists, before the window and its view are made; the view
    // is there before the event loop runs again.
    virtual std::unique_ptr<Attachment> attach(Runtime& runtime) = 0;
};

// A cheap, copyable handle to the running application; safe to use from any thread.
class AppHandle {
public:
    struct Core;
    explicit AppHandle(std::shared_ptr<Core> core);

    // Delivers the event to every page listener, in emit order across all threads.
    void emit(std::string_view event, nlohmann::json payload) const;
    void emit_ordered(std::string_view event, const nlohmann::ordered_json& payload) const;  // keys kept in order

    // The application-data folder: $XDG_DATA_HOME (or ~/.local/share) joined with the identifier.
    Result<std::filesystem::path> app_data_dir() const;
    // The user's profile folder ($HOME).
    Result<std::filesystem::path> home_dir() const;

    const Config& config() const;

    // The application's shared state, registered once by the setup hook.
    template <typename T>
    void manage(std::shared_ptr<T> state) const {
        manage_any(typeid(T), std::move(state));
    }
    template <typename T>
    std::shared_ptr<T> state() const {
        return std::static_pointer_cast<T>(state_any(typeid(T)));
    }

private:
    friend struct detail::CoreAccess;  // the shell's own plugins reach the window through it
    void manage_any(std::type_index type, std::shared_ptr<void> state) const;
    std::shared_ptr<void> state_any(std::type_index type) const;
    std::shared_ptr<Core> core_;
};

class App {
public:
    explicit App(std::shared_ptr<AppHandle::Core> core);
    // Runs the event loop on the calling (main) thread. When the loop is ready it creates the
    // window, then calls the setup hook; only then are page calls served. Never returns.
    [[noreturn]] void run();
    AppHandle handle() const;

private:
    std::shared_ptr<AppHandle::Core> core_;
};

class Builder {
public:
    Builder();  // makes the per-run IPC key and the page-side script
    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& extension(std::unique_ptr<Extension> extension);
    Builder& setup(SetupHook hook);
    Builder& invoke_handler(CommandHandler handler);
    // Fails with the shell's description of what is wrong.
    Result<App> build(Config config);

private:
    std::shared_ptr<AppHandle::Core> core_;
};

// The plugins that the launcher registers.
std::unique_ptr<Plugin> dialog_plugin();
// updater_plugin(fetch), in shell/updater/updater_plugin.h, needs the launcher's HTTP client handed in.
std::unique_ptr<Plugin> process_plugin();

}  // namespace qm::shell
