/*
 * Converts the settings to and from their JSON record. parse_settings lets the record reader call
 * back with a member's index and stores the value straight into the struct, while to_json builds
 * an ordered object.
 */
#include "core/settings.h"

#include <array>

#include "core/json/pull_record.h"
#include "core/json/strict_json.h"

namespace qm {

namespace {

// The callback in parse_settings picks its field by position in this list, so index 1 must stay
// installDir; a reordering here needs the same change there.
constexpr std::array<std::string_view, 3> kKeys = {"serverUrl", "installDir", "autoUpdate"};
constexpr json::RecordForm kForm{"Settings", kKeys, json::ArrayForm::LeadingFields};

}  // namespace

Result<Settings> parse_settings(std::string_view text) {
    json::PullReader reader(text, json::kMaxDepth);
    Settings settings;
    std::string wrong;
    const bool read = json::read_record(reader, kForm, wrong, [&](std::size_t index, std::string& w) {
        return index == 0   ? reader.text(settings.server_url, w)
               : index == 1 ? reader.text(settings.install_dir, w)
                            : reader.boolean(settings.auto_update, w);
    });
    QM_TRY_VOID(json::read_verdict(reader, read, wrong));
    return settings;
}

nlohmann::ordered_json to_json(const Settings& settings) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["serverUrl"] = settings.server_url;
    out["installDir"] = settings.install_dir;
    out["autoUpdate"] = settings.auto_update;
    return out;
}

}  // namespace qm
