/*
 * Looks up a command by name in a fixed table and runs its body, which unpacks the JSON arguments,
 * calls the launcher function and answers through the responder. Quick bodies run before
 * dispatch_command returns, while Task bodies are handed to spawn_task together with the whole
 * call. Both kinds work on the one shared AppState, which must be registered with the shell before
 * the first call arrives.
 */
#include "app/dispatch_command.h"

#include <array>
#include <cassert>
#include <memory>
#include <string_view>

#include "app/commands/args.h"
#include "app/commands/catalogue_commands.h"
#include "app/commands/launch_game.h"
#include "app/commands/local_commands.h"
#include "app/commands/settings_commands.h"
#include "core/app_state.h"
#include "core/worker_pool.h"
#include "sync/sync_task.h"

namespace qm {

namespace {

using nlohmann::ordered_json;
using shell::Responder;
using sync::EmitEvent;

// What the shell injects into a command: the state and a way to emit events.
struct Invocation {
    // Shared ownership keeps the state alive for a task that is still running after
    // dispatch_command has returned.
    std::shared_ptr<AppState> state;
    EmitEvent emit;
};

// A command body: takes its arguments in order and answers through the responder exactly once.
using Body = void (*)(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in);

// A Quick body holds up the caller of dispatch_command until it has answered, so a command that
// waits on a server within its body belongs under Task.
enum class Runs { Quick, Task };

// The body is given the name as well, which is what lets one body serve two rows of the table.
struct Command {
    std::string_view name;
    Runs runs;
    Body body;
};

// Success without a value reaches the page as null; a failure passes on only the error's message.
void answer(Responder& responder, Result<void> result) {
    if (result.ok()) responder.resolve(nullptr);
    else responder.reject(result.error().message);
}

// A value passed on from a server: written compactly, keys sorted.
void answer_value(Responder& responder, Result<nlohmann::json> result) {
    if (result.ok()) responder.resolve(std::move(result).value());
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

void cmd_get_settings(const std::string&, const nlohmann::json&, Responder& responder, Invocation& in) {
    responder.resolve_ordered(to_json(get_settings(*in.state)));
}

void cmd_save_settings(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(settings, args::settings(name, args));
    // The page gets back the settings as saved, not as sent: save_settings trims the folder and
    // keeps the server address already in use.
    auto saved = save_settings(*in.state, std::move(settings));
    if (saved.ok()) responder.resolve_ordered(to_json(saved.value()));
    else responder.reject(saved.error().message);
}

void cmd_get_installed(const std::string&, const nlohmann::json&, Responder& responder, Invocation& in) {
    // Made an array from the start, so that with no games installed the page receives an empty
    // list and not null.
    ordered_json list = ordered_json::array();
    for (const auto& game : get_installed(*in.state)) list.push_back(to_json(game));
    responder.resolve_ordered(list);
}

void cmd_start_sync(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(game_id, args::required_text(name, args, "gameId"));
    QM_ARG(title, args::required_text(name, args, "title"));
    QM_ARG(token, args::optional_text(name, args, "token"));
    QM_ARG(verify, args::optional_bool(name, args, "verify"));
    // A verify argument that yields no value counts as false. The texts are moved into the
    // request, so they must not be used after this call.
    answer(responder,
           sync::commands().start_sync(in.state, in.emit, {std::move(game_id), std::move(title), std::move(token), verify.value_or(false)}));
}

void cmd_pause_sync(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(game_id, args::required_text(name, args, "gameId"));
    answer(responder, sync::commands().pause_sync(*in.state, game_id));
}

void cmd_cancel_sync(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(game_id, args::required_text(name, args, "gameId"));
    answer(responder, sync::commands().cancel_sync(in.state, in.emit, game_id));
}

void cmd_uninstall_game(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(game_id, args::required_text(name, args, "gameId"));
    answer(responder, uninstall_game(*in.state, game_id));
}

void cmd_open_url(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation&) {
    QM_ARG(url, args::required_text(name, args, "url"));
    answer(responder, open_url(url));
}

void cmd_fetch_games(const std::string&, const nlohmann::json&, Responder& responder, Invocation& in) {
    answer_value(responder, fetch_games(*in.state));
}

void cmd_fetch_site_catalog(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(site_url, args::required_text(name, args, "siteUrl"));
    // The script goes to the page as plain text; unlike the catalogue answers it is not handled as
    // a JSON value here.
    auto text = fetch_site_catalog(*in.state, site_url);
    if (text.ok()) responder.resolve(std::move(text).value());
    else responder.reject(text.error().message);
}

void cmd_fetch_releases(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(game_id, args::required_text(name, args, "gameId"));
    answer_value(responder, fetch_releases(*in.state, game_id));
}

// update_size and launch_game take a game id and the session token.
void cmd_game_with_token(const std::string& name, const nlohmann::json& args, Responder& responder, Invocation& in) {
    QM_ARG(game_id, args::required_text(name, args, "gameId"));
    QM_ARG(token, args::optional_text(name, args, "token"));
    // Only update_size and launch_game map to this body, so any name but the first means a launch.
    // A third row using this body would launch the game too, unless it gets a branch of its own.
    if (name == "update_size") answer_value(responder, update_size(*in.state, game_id, token));
    else answer(responder, launch_game(*in.state, game_id, token));
}

// Names are matched byte for byte: no aliases, prefixes or case folding.
constexpr std::array<Command, 13> kCommands = {{
    {"get_settings", Runs::Quick, cmd_get_settings},
    {"save_settings", Runs::Quick, cmd_save_settings},
    {"get_installed", Runs::Quick, cmd_get_installed},
    {"start_sync", Runs::Quick, cmd_start_sync},
    {"pause_sync", Runs::Quick, cmd_pause_sync},
    {"cancel_sync", Runs::Quick, cmd_cancel_sync},
    {"uninstall_game", Runs::Quick, cmd_uninstall_game},
    {"open_url", Runs::Quick, cmd_open_url},
    {"fetch_games", Runs::Task, cmd_fetch_games},
    {"fetch_site_catalog", Runs::Task, cmd_fetch_site_catalog},
    {"fetch_releases", Runs::Task, cmd_fetch_releases},
    {"update_size", Runs::Task, cmd_game_with_token},
    {"launch_game", Runs::Task, cmd_game_with_token},
}};

}  // namespace

bool dispatch_command(shell::Call& call, const shell::AppHandle& app) {
    const Command* command = nullptr;
    // The search runs on after a match, which is harmless because the names in the table are
    // distinct.
    for (const auto& c : kCommands)
        if (c.name == call.name) command = &c;
    // Nothing has been moved out of the call yet, so the shell gets it back whole.
    if (!command) return false;

    // The emitter captures app by value, because a task may emit after the caller's reference is
    // gone.
    Invocation in{app.state<AppState>(),
                  [app](std::string_view event, const ordered_json& payload) { app.emit_ordered(event, payload); }};
    // The bodies dereference the state without a check of their own, so this order of setup before
    // commands has to hold.
    assert(in.state && "commands are served only after setup_app registered the state");
    if (command->runs == Runs::Quick) {
        command->body(call.name, call.args, call.responder, in);
        return true;
    }
    // The task owns the whole call; nobody awaits or cancels it.
    auto owned = std::make_shared<shell::Call>(std::move(call));
    // The lambda carries its own copy of in, since the local one is gone once this function
    // returns, and is mutable because the body takes that copy by non-const reference. Holding the
    // call through a shared_ptr keeps the lambda copyable even if Call itself can only be moved.
    spawn_task([owned, in, body = command->body]() mutable { body(owned->name, owned->args, owned->responder, in); });
    return true;
}

}  // namespace qm
