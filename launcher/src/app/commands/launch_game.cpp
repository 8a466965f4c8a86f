/*
 * Starts an installed game after the API server grants a ticket for it. The local conditions are
 * checked first (id, running sync, registry record, start file, session, machine id), so a launch
 * that cannot work never reaches the network. The server's answer is then split by status into a
 * refusal or a ticket, and the ticket is passed to the detached game process through its
 * environment.
 */
#include "app/commands/launch_game.h"

#include <system_error>
#include <utility>

#include "app/commands/launch_answer.h"
#include "app/commands/machine_id.h"
#include "app/commands/server_exchange.h"
#include "core/game_id.h"
#include "core/relative_path.h"
#include "core/session_token.h"
#include "platform/path_text.h"
#include "platform/spawn.h"

namespace qm {

namespace {

// A ticket answer is tiny; a larger one is read no further and counts as unreadable.
constexpr std::size_t kLaunchAnswerLimit = 1024 * 1024;

// The answer's body as one JSON value, or null when it cannot be read or parsed: a body
// decides nothing by itself, the status is judged after it.
nlohmann::json read_answer(http::Response& response) {
    auto body = response.read_all(kLaunchAnswerLimit);
    if (!body.ok()) return nullptr;
    // With exceptions off, a parse failure comes back as a discarded value. It is turned into
    // null, which the answer readers treat as having no members.
    auto value = nlohmann::json::parse(body.value(), nullptr, /*allow_exceptions=*/false);
    return value.is_discarded() ? nlohmann::json(nullptr) : value;
}

}  // namespace

Result<void> launch_game(AppState& state, std::string_view game_id, const std::optional<std::string>& token,
                         const LaunchSources& sources) {
    // Must come first, as the id later becomes part of the request address.
    if (!is_valid_game_id(game_id)) return make_error("Invalid game id");
    const std::string id(game_id);
    const bool syncing = state.active_syncs.with([&](const auto& syncs) { return syncs.contains(id); });
    if (syncing) return make_error("This game is being updated. Pause the update to play the installed version.");
    // Works on a copy of the record, so the registry is not held during the request and a later
    // change to it does not affect this launch.
    auto record = state.installed_games.with([&](const InstalledGames& games) -> std::optional<InstalledGame> {
        auto found = games.find(id);
        if (found == games.end()) return std::nullopt;
        return found->second;
    });
    if (!record) return make_error("This game is not installed");

    // The recorded path is joined to the install folder only after this check accepts it.
    auto relative = safe_relative_path(record->executable);
    if (!relative) return make_error("The game's start file has an unsafe path");
    std::error_code ec;
    // Absolute, so that a bare file name is never looked up in PATH.
    const std::filesystem::path start_file = std::filesystem::absolute(std::filesystem::path(record->install_path) / *relative, ec);
    // The error code form does not throw, so a file that cannot be examined is reported as missing
    // too.
    if (!std::filesystem::is_regular_file(start_file, ec))
        return make_error(shown_path(record->executable) + " is missing. Use Repair to restore it.");

    const auto bearer = usable_token(token);
    if (!bearer) return make_error("Your session has ended. Sign in again to play.");
    const std::string server = state.settings.with([](const Settings& s) { return s.server_url; });
    auto machine = machine_id(sources.machine_id_files);
    if (!machine.ok()) return make_error("Could not read this PC's id, so the game cannot be started");

    auto response = state.http_client->send({
        .method = http::Method::Post,
        .url = server + "/api/games/" + id + "/launch",
        .headers = {{"X-QVX-CSRF", "1"}, {"X-QVX-Client", "launcher"}, {"Content-Type", "application/json"}},
        .body = nlohmann::json{{"machine", machine.value()}}.dump(),
        .bearer_token = bearer,
        .timeout = kServerCallLimit,
    });
    if (!response.ok()) return make_error("Cannot reach the Quillmarsh server. Games need an internet connection to start.");
    // The body is read before the status is judged because a refusal may carry its reason there. A
    // 204 with an empty body passes the status test but yields null here, so launch_ticket then
    // reports an unreadable answer.
    const nlohmann::json answer = read_answer(response.value());
    const int status = response->status();
    if (status < 200 || status > 299) return make_error(launch_refusal(status, answer));
    QM_TRY(std::string ticket, launch_ticket(answer));

    std::filesystem::path folder = start_file.parent_path();
    // Falls back to the install folder when the start file's path has no parent part.
    if (folder.empty()) folder = record->install_path;
    // The ticket travels in QUILLMARSH_TICKET alone; the argument list stays empty.
    auto started = platform::spawn_detached({
        .program = start_file,
        .arguments = {},
        .working_dir = folder,
        .extra_environment = {{"QUILLMARSH_TICKET", std::move(ticket)}},
    });
    if (!started.ok()) return make_error("Could not start " + record->title + ": " + started.error().message);
    return {};
}

}  // namespace qm
