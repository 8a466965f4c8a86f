#include "sync/verified_cache.h"

#include <array>

#include "lib/json/record_reader.h"
#include "sync/metadata_json.h"

namespace qm::sync {

namespace {

constexpr std::array<json::FieldSpec, 3> kFields = {{
    {"size", json::FieldKind::Unsigned},
    {"modified", json::FieldKind::Unsigned},
    {"sha256", json::FieldKind::Text},
}};
constexpr json::RecordSpec kSpec{"Verified", kFields, json::ArrayForm::AllFields};

Result<Verified> read_verified(const json::Value& value) {
    QM_TRY(auto slots, json::read_record(value, kSpec));
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) return make_error(json::missing_field(kFields[i].key));
    Verified verified;
    verified.size = std::get<std::uint64_t>(*slots[0]);
    verified.modified = std::get<std::uint64_t>(*slots[1]);
    verified.sha256 = std::move(std::get<std::string>(*slots[2]));
    return verified;
}

}  // namespace

Result<VerifiedCache> parse_verified_cache(std::string_view text) {
    QM_TRY(auto value, parse_metadata_json(text));
    if (value.kind != json::Value::Kind::Object)
        return make_error("invalid type: " + json::describe(value) + ", expected a map");
    VerifiedCache cache;
    cache.reserve(value.members.size());
    for (auto& [path, member] : value.members) {
        QM_TRY(auto verified, read_verified(member));
        cache.insert_or_assign(path, std::move(verified));
    }
    return cache;
}

nlohmann::ordered_json to_json(const VerifiedCache& cache) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    auto& members = out.get_ref<nlohmann::ordered_json::object_t&>();
    members.reserve(cache.size());
    for (const auto& [path, verified] : cache) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["size"] = verified.size;
        entry["modified"] = verified.modified;
        entry["sha256"] = verified.sha256;
        // The map's keys are unique already; the ordered object's own insertion would look
        // for each key among all earlier ones, which is quadratic for a large game.
        members.emplace_back(path, std::move(entry));
    }
    return out;
}

}  // namespace qm::sync
