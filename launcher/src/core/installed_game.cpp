/*
 * Turns the text of installed.json into a map of games and such a map back into JSON. Parsing
 * pulls values from the reader straight into each record, with no tree in between, while writing
 * builds an ordered tree.
 */
#include "core/installed_game.h"

#include <array>

#include "core/json/pull_record.h"
#include "core/json/strict_json.h"

namespace qm {

namespace {

// The position here is the index the switch in parse_installed_games receives: "version" is 2 and
// fills game.version. Reorder both together.
constexpr std::array<std::string_view, 7> kKeys = {"gameId",      "title",     "version",    "executable",
                                                   "installPath", "sizeBytes", "installedAt"};
constexpr json::RecordForm kForm{"InstalledGame", kKeys, json::ArrayForm::AllFields};

}  // namespace

Result<InstalledGames> parse_installed_games(std::string_view text) {
    json::PullReader reader(text, json::kMaxDepth);
    InstalledGames games;
    std::string wrong;
    const bool read = json::read_map(reader, wrong, [&](std::string_view key, std::string& w) {
        std::string name(key);
        InstalledGame game;
        const bool record = json::read_record(reader, kForm, w, [&](std::size_t index, std::string& field_wrong) {
            switch (index) {
                case 0: return reader.text(game.game_id, field_wrong);
                case 1: return reader.text(game.title, field_wrong);
                case 2: return reader.text(game.version, field_wrong);
                case 3: return reader.text(game.executable, field_wrong);
                case 4: return reader.text(game.install_path, field_wrong);
                case 5: return reader.number(game.size_bytes, field_wrong);
                // Takes index 6, "installedAt"; an eighth key would land here too unless given its
                // own case.
                default: return reader.number(game.installed_at, field_wrong);
            }
        });
        // A record with a complaint in `w` stays out of the map even when `record` is true.
        if (record && w.empty()) games.insert_or_assign(std::move(name), std::move(game));
        return record;
    });
    // On failure the games gathered so far are dropped, not returned.
    QM_TRY_VOID(json::read_verdict(reader, read, wrong));
    return games;
}

nlohmann::ordered_json to_json(const InstalledGame& game) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["gameId"] = game.game_id;
    out["title"] = game.title;
    out["version"] = game.version;
    out["executable"] = game.executable;
    out["installPath"] = game.install_path;
    out["sizeBytes"] = game.size_bytes;
    out["installedAt"] = game.installed_at;
    return out;
}

nlohmann::ordered_json to_json(const InstalledGames& games) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Members come out sorted by map key, whatever their order in the text read.
    for (const auto& [id, game] : games) out[id] = to_json(game);
    return out;
}

}  // namespace qm
