#include "core/installed_game.h"

#include <array>
#include <optional>

#include "core/json/pull_record.h"
#include "core/json/record_reader.h"

namespace qm {

namespace {

constexpr std::array<json::FieldSpec, 7> kFields = {{
    {"gameId", json::FieldKind::Text},
    {"title", json::FieldKind::Text},
    {"version", json::FieldKind::Text},
    {"executable", json::FieldKind::Text},
    {"installPath", json::FieldKind::Text},
    {"sizeBytes", json::FieldKind::Unsigned},
    {"installedAt", json::FieldKind::Unsigned},
}};
constexpr json::RecordSpec kSpec{"InstalledGame", kFields, json::ArrayForm::AllFields};
constexpr std::array<std::string_view, 7> kKeys = {"gameId",      "title",     "version",    "executable",
                                                   "installPath", "sizeBytes", "installedAt"};
constexpr json::RecordForm kForm{"InstalledGame", kKeys, json::ArrayForm::AllFields};

}  // namespace

Result<InstalledGame> read_installed_game(const json::Value& value) {
    QM_TRY(auto slots, json::read_record(value, kSpec));
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) return make_error(json::missing_field(kFields[i].key));
    InstalledGame game;
    game.game_id = std::get<std::string>(*slots[0]);
    game.title = std::get<std::string>(*slots[1]);
    game.version = std::get<std::string>(*slots[2]);
    game.executable = std::get<std::string>(*slots[3]);
    game.install_path = std::get<std::string>(*slots[4]);
    game.size_bytes = std::get<std::uint64_t>(*slots[5]);
    game.installed_at = std::get<std::uint64_t>(*slots[6]);
    return game;
}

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
                default: return reader.number(game.installed_at, field_wrong);
            }
        });
        if (record && w.empty()) games.insert_or_assign(std::move(name), std::move(game));
        return record;
    });
    if (!read || !reader.at_end()) return reader.broken();
    if (!wrong.empty()) return make_error(std::move(wrong));
    return games;
}

Result<InstalledGames> parse_installed_games_by_tree(std::string_view text) {
    // Each record is read as soon as it is complete; what the records skip is never built.
    InstalledGames games;
    std::optional<Error> member_error;
    const json::RecordShape record_shape(kSpec);
    const json::Shape shape{json::Shape::Keep::Each, {}, &record_shape.shape(),
                            [&](std::string&& name, json::Value&& member) {
                                if (member_error) return;
                                auto game = read_installed_game(member);
                                if (game.ok()) games.insert_or_assign(std::move(name), std::move(game).value());
                                else member_error = game.error();
                            }};
    QM_TRY(auto value, json::parse_strict(text, shape));
    if (value.kind != json::Value::Kind::Object)
        return make_error("invalid type: " + json::describe(value) + ", expected a map");
    if (member_error) return *member_error;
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
    for (const auto& [id, game] : games) out[id] = to_json(game);
    return out;
}

}  // namespace qm
