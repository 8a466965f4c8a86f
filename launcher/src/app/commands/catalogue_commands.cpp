/*
 * Fetches catalogue data from the API server and hands the JSON to the page without interpreting
 * it. Each command copies the server address out of the settings, builds a request and passes it
 * to call_api, which applies the common limits and turns each kind of failure into a message for
 * the player. The size of an update also needs the installed version, which is form-encoded into
 * the address.
 */
#include "app/commands/catalogue_commands.h"

#include <memory>
#include <utility>

#include "app/commands/passed_on_json.h"
#include "app/commands/server_exchange.h"
#include "core/game_id.h"
#include "core/http/status_text.h"
#include "core/session_token.h"
#include "base/hex.h"
#include "base/url.h"

namespace qm {

namespace {

constexpr std::string_view kInvalidGameId = "Invalid game id";

// Returns a copy, so the address stays usable after the settings access ends and the slow request
// runs outside it.
std::string server_url(AppState& state) {
    return state.settings.with([](const Settings& s) { return s.server_url; });
}

// What the page receives from one API call: the body as one JSON value of the wanted kind.
enum class Wanted { Array, AnyValue };

// The server argument serves only the message for a request that was not sent; the request already
// holds its full address. The unreadable text covers a body that cannot be read, cannot be parsed
// or is of the wrong kind.
Result<nlohmann::json> call_api(AppState& state, const std::string& server, http::Request request, Wanted wanted,
                                std::string_view unreadable) {
    request.timeout = kServerCallLimit;
    const Exchange got = exchange(*state.http_client, std::move(request), kServerAnswerLimit);
    switch (got.outcome) {
        case Exchange::Outcome::NotSent:
            return make_error("Cannot reach the Quillmarsh server at " + server);
        case Exchange::Outcome::BadStatus:
            return make_error("The Quillmarsh server answered with " + status_text(got.status));
        case Exchange::Outcome::BodyUnreadable:
            return make_error(std::string(unreadable));
        case Exchange::Outcome::Answered:
            break;
    }
    auto value = read_passed_on_json(got.body);
    // A well-formed object still fails when an array is wanted, so the page can rely on getting a
    // list from those calls.
    if (!value || (wanted == Wanted::Array && !value->is_array())) return make_error(std::string(unreadable));
    return std::move(*value);
}

// application/x-www-form-urlencoded: spaces as '+', every byte but letters, digits and
// "*-._" percent-encoded.
std::string form_encode(std::string_view text) {
    // For example, "1.2 beta+3" becomes "1.2+beta%2B3". The literal plus must be escaped because a
    // bare one stands for a space.
    std::string out;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '*' || c == '-' || c == '.' || c == '_';
        if (plain) out += c;
        else if (c == ' ') out += '+';
        else {
            out += '%';
            // The cast keeps bytes above 0x7f from being negative where char is signed, so a UTF-8
            // é is written as %C3%A9.
            append_hex(out, static_cast<unsigned char>(c), HexCase::Upper);
        }
    }
    return out;
}

// {server}/api/games/{id}/patch with the pair from={version} added to its query. The pair is
// written here rather than by the URL parser, which would rewrite its percent-encoding.
Result<std::string> patch_address(const std::string& server, std::string_view game_id, std::string_view version) {
    // One error serves every failure of the URL parser below.
    const Error invalid = make_error("The server address is not valid");
    auto url = Url::parse(server + "/api/games/" + std::string(game_id) + "/patch");
    if (!url) return invalid;
    // Query and fragment are taken out first and put back by hand, because the new pair belongs
    // after the query but before the fragment. With neither present, game chess at version "1.2 b"
    // gives {server}/api/games/chess/patch?from=1.2+b.
    const auto query = url->get(Url::Part::Query);
    const auto fragment = url->get(Url::Part::Fragment);
    if (!url->clear(Url::Part::Query) || !url->clear(Url::Part::Fragment)) return invalid;
    auto base = url->get(Url::Part::Whole);
    if (!base) return invalid;
    std::string out = *base;
    // An empty query is treated like a missing one, which avoids a stray "?&".
    out += query && !query->empty() ? "?" + *query + "&" : std::string("?");
    out += "from=" + form_encode(version);
    if (fragment) out += "#" + *fragment;
    return out;
}

}  // namespace

Result<nlohmann::json> fetch_games(AppState& state) {
    const std::string server = server_url(state);
    return call_api(state, server, {.url = server + "/api/games"}, Wanted::Array,
                    "The Quillmarsh server sent a game list this launcher cannot read");
}

Result<nlohmann::json> fetch_releases(AppState& state, std::string_view game_id) {
    // Checked before anything else because the id is pasted into the request path unescaped.
    if (!is_valid_game_id(game_id)) return make_error(std::string(kInvalidGameId));
    const std::string server = server_url(state);
    return call_api(state, server, {.url = server + "/api/games/" + std::string(game_id) + "/releases"},
                    Wanted::Array, "The Quillmarsh server sent patch notes this launcher cannot read");
}

Result<nlohmann::json> update_size(AppState& state, std::string_view game_id, const std::optional<std::string>& token) {
    if (!is_valid_game_id(game_id)) return make_error(std::string(kInvalidGameId));
    // The version is copied out as an optional, so an id not in the registry becomes an error
    // below and no reference into the registry escapes.
    auto version = state.installed_games.with([&](const InstalledGames& games) -> std::optional<std::string> {
        auto found = games.find(std::string(game_id));
        if (found == games.end()) return std::nullopt;
        return found->second.version;
    });
    if (!version) return make_error("This game is not installed");
    const std::string server = server_url(state);
    QM_TRY(std::string address, patch_address(server, game_id, *version));
    // The lack of a usable token does not stop this request, unlike in launch_game, which refuses
    // to go on without one.
    return call_api(state, server, {.url = std::move(address), .bearer_token = usable_token(token)},
                    Wanted::AnyValue, "The Quillmarsh server sent an answer this launcher cannot read");
}

}  // namespace qm
