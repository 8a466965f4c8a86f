/*
 * Serves the page's requests that need no API server: listing the installed games, uninstalling
 * one and opening an address in the browser. Listing and uninstalling work on the registry in the
 * shared state, and uninstalling also saves it.
 */
#include "app/commands/local_commands.h"

#include <optional>

#include "core/state_files.h"
#include "core/url/web_address.h"
#include "platform/open_address.h"
#include "sync/game_removal.h"

namespace qm {

std::vector<InstalledGame> get_installed(AppState& state) {
    std::vector<InstalledGame> games;
    state.installed_games.with([&](const InstalledGames& registry) {
        for (const auto& [id, game] : registry) games.push_back(game);
    });
    return games;
}

Result<void> uninstall_game(AppState& state, const std::string& game_id) {
    // A game with a sync under way is refused, since the sync and the removal would work on the
    // same game.
    const bool syncing = state.active_syncs.with([&](auto& syncs) { return syncs.contains(game_id); });
    if (syncing) return make_error("Pause or cancel the download before uninstalling");

    auto record = state.installed_games.with([&](const InstalledGames& registry) {
        auto it = registry.find(game_id);
        return it == registry.end() ? std::optional<InstalledGame>{} : std::optional<InstalledGame>{it->second};
    });
    if (!record) return make_error("This game is not installed");

    // The files go first: if removal fails, the function returns here and the record stays, so
    // uninstalling can be tried again.
    QM_TRY_VOID(sync::remove_installed_game(record->install_path));
    state.installed_games.with([&](InstalledGames& registry) { registry.erase(game_id); });
    // A failed save is returned as the result even though the record has already left the registry
    // in memory.
    return save_installed(state);
}

Result<void> open_url(const std::string& url) {
    // An address that cannot be normalised returns its error here, before the browser is involved.
    QM_TRY(auto address, normalise_web_address(url));
    auto opened = open_address_in_browser(address);
    if (!opened.ok()) return make_error("Could not open your browser: " + opened.error().message);
    return {};
}

}  // namespace qm
