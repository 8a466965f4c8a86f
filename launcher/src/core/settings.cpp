#include "core/settings.h"

#include <array>

#include "core/json/pull_record.h"
#include "core/json/record_reader.h"

namespace qm {

namespace {

constexpr std::array<json::FieldSpec, 3> kFields = {{
    {"serverUrl", json::FieldKind::Text},
    {"installDir", json::FieldKind::Text},
    {"autoUpdate", json::FieldKind::Boolean},
}};
constexpr json::RecordSpec kSpec{"Settings", kFields, json::ArrayForm::LeadingFields};
constexpr std::array<std::string_view, 3> kKeys = {"serverUrl", "installDir", "autoUpdate"};
constexpr json::RecordForm kForm{"Settings", kKeys, json::ArrayForm::LeadingFields};

}  // namespace

Result<Settings> read_settings(const json::Value& value) {
    QM_TRY(auto slots, json::read_record(value, kSpec));
    Settings settings;
    if (slots[0]) settings.server_url = std::get<std::string>(*slots[0]);
    if (slots[1]) settings.install_dir = std::get<std::string>(*slots[1]);
    if (slots[2]) settings.auto_update = std::get<bool>(*slots[2]);
    return settings;
}

Result<Settings> parse_settings(std::string_view text) {
    json::PullReader reader(text, json::kMaxDepth);
    Settings settings;
    std::string wrong;
    const bool read = json::read_record(reader, kForm, wrong, [&](std::size_t index, std::string& w) {
        return index == 0   ? reader.text(settings.server_url, w)
               : index == 1 ? reader.text(settings.install_dir, w)
                            : reader.boolean(settings.auto_update, w);
    });
    if (!read || !reader.at_end()) return reader.broken();
    if (!wrong.empty()) return make_error(std::move(wrong));
    return settings;
}

Result<Settings> parse_settings_by_tree(std::string_view text) {
    const json::RecordShape shape(kSpec);
    QM_TRY(auto value, json::parse_strict(text, shape.shape()));
    return read_settings(value);
}

nlohmann::ordered_json to_json(const Settings& settings) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["serverUrl"] = settings.server_url;
    out["installDir"] = settings.install_dir;
    out["autoUpdate"] = settings.auto_update;
    return out;
}

}  // namespace qm
