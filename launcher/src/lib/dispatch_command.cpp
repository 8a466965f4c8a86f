/*
 * Looks up a call's name in a fixed table and runs the matching body. A body extracts the
 * arguments it needs, does its work and answers through the responder. Quick bodies run on the
 * calling thread; Task bodies are handed to spawn_task, and the call moves along with them. For an
 * unknown name dispatch_command returns false and leaves the call unanswered, so the answer is up
 * to its caller.
 */
#include "lib/dispatch_command.h"

#include <array>
#include <cassert>
#include <memory>
#include <string_view>

#include "lib/app_state.h"
#include "lib/commands/args.h"
#include "lib/commands/local_commands.h"
#include "lib/commands/settings_commands.h"
#include "lib/runtime.h"

namespace qm {

namespace {

using nlohmann::ordered_json;
using shell::Responder;

// A command body: takes its arguments in order and answers through the responder exactly once.
using Body = void (*)(const std::string& name, const nlohmann::json& args, Responder& responder, AppState& state);

// Quick runs inside dispatch_command and holds up its caller until the body returns; Task is for
// work that must not do so.
enum class Runs { Quick, Task };

struct Command {
    std::string_view name;
    Runs runs;
    Body body;
};

// For commands without a result value: success resolves with null, failure rejects with the
// error's text.
void answer(Responder& responder, Result<void> result) {
    if (result.ok()) responder.resolve(nullptr);
    else responder.reject(result.error().message);
}

// Fails the call with the argument error unless the extraction worked.
#define QM_ARG(decl, expr)                            \
    auto decl##_arg = (expr);                         \
    if (!decl##_arg.ok()) {                           \
        responder.reject(decl##_arg.error().message); \
        return;                                       \
    }                                                 \
    auto decl = std::move(decl##_arg).value()

void not_built_yet(const std::string& name, const nlohmann::json&, Responder& responder, AppState&) {
    // The body of this command lands later; it must not pretend success meanwhile.
    responder.reject("The command " + name + " is not available in this build yet");
}

void cmd_get_settings(const std::string&, const nlohmann::json&, Responder& responder, AppState& state) {
    responder.resolve(to_json(get_settings(state)));
}

// A bad argument rejects and returns inside QM_ARG, before anything is saved. The answer holds the
// settings as stored, not as requested, so a folder given as " /games " comes back as "/games".
void cmd_save_settings(const std::string& name, const nlohmann::json& args, Responder& responder, AppState& state) {
    QM_ARG(settings, args::settings(name, args));
    auto saved = save_settings(state, std::move(settings));
    if (saved.ok()) responder.resolve(to_json(saved.value()));
    else responder.reject(saved.error().message);
}

void cmd_get_installed(const std::string&, const nlohmann::json&, Responder& responder, AppState& state) {
    // Starting from array() makes an empty registry answer with an empty list rather than null.
    ordered_json list = ordered_json::array();
    for (const auto& game : get_installed(state)) list.push_back(to_json(game));
    responder.resolve(std::move(list));
}

void cmd_uninstall_game(const std::string& name, const nlohmann::json& args, Responder& responder, AppState& state) {
    QM_ARG(game_id, args::required_text(name, args, "gameId"));
    answer(responder, uninstall_game(state, game_id));
}

void cmd_open_url(const std::string& name, const nlohmann::json& args, Responder& responder, AppState&) {
    QM_ARG(url, args::required_text(name, args, "url"));
    answer(responder, open_url(url));
}

// Names are matched byte for byte: no aliases, prefixes or case folding.
constexpr std::array<Command, 13> kCommands = {{
    {"get_settings", Runs::Quick, cmd_get_settings},
    {"save_settings", Runs::Quick, cmd_save_settings},
    {"get_installed", Runs::Quick, cmd_get_installed},
    {"start_sync", Runs::Quick, not_built_yet},
    {"pause_sync", Runs::Quick, not_built_yet},
    {"cancel_sync", Runs::Quick, not_built_yet},
    {"uninstall_game", Runs::Quick, cmd_uninstall_game},
    {"open_url", Runs::Quick, cmd_open_url},
    {"fetch_games", Runs::Task, not_built_yet},
    {"fetch_site_catalog", Runs::Task, not_built_yet},
    {"fetch_releases", Runs::Task, not_built_yet},
    {"update_size", Runs::Task, not_built_yet},
    {"launch_game", Runs::Task, not_built_yet},
}};

}  // namespace

bool dispatch_command(shell::Call& call, const shell::AppHandle& app) {
    const Command* command = nullptr;
    // The loop runs on after a match, so a name entered twice in the table would run its last
    // entry.
    for (const auto& c : kCommands)
        if (c.name == call.name) command = &c;
    if (!command) return false;

    auto state = app.state<AppState>();
    assert(state && "commands are served only after setup_app registered the state");
    if (command->runs == Runs::Quick) {
        // The body has answered by the time it returns, so the call can stay with the caller and
        // is only borrowed here.
        command->body(call.name, call.args, call.responder, *state);
        return true;
    }
    // The task owns the whole call; nobody awaits or cancels it.
    auto owned = std::make_shared<shell::Call>(std::move(call));
    // std::function needs a copyable callable, hence the shared pointer around the moved call. The
    // lambda's copy keeps name, arguments and responder alive until the body is done; the caller's
    // own call object is spent after the move.
    spawn_task([owned, state, body = command->body] { body(owned->name, owned->args, owned->responder, *state); });
    return true;
}

}  // namespace qm
