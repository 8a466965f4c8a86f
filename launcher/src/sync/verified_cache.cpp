#include "sync/verified_cache.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/json/json_writer.h"
#include "core/json/pull_record.h"
#include "core/json/record_reader.h"
#include "sync/metadata_json.h"

namespace qm::sync {

namespace {

constexpr std::array<json::FieldSpec, 3> kFields = {{
    {"size", json::FieldKind::Unsigned},
    {"modified", json::FieldKind::Unsigned},
    {"sha256", json::FieldKind::Text},
}};
constexpr json::RecordSpec kSpec{"Verified", kFields, json::ArrayForm::AllFields};
constexpr std::array<std::string_view, 3> kKeys = {"size", "modified", "sha256"};
constexpr json::RecordForm kForm{"Verified", kKeys, json::ArrayForm::AllFields};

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

// The members in order, filled into a map sized for them: its order is then the order of the
// next write, the same whichever reader read them.
VerifiedCache cache_of(std::vector<std::pair<std::string, Verified>>& members) {
    VerifiedCache cache;
    cache.reserve(members.size());
    for (auto& [path, verified] : members) cache.insert_or_assign(std::move(path), std::move(verified));
    return cache;
}

}  // namespace

Result<VerifiedCache> parse_verified_cache(std::string_view text) {
    json::PullReader reader(text, kMaxNesting);
    std::vector<std::pair<std::string, Verified>> members;
    members.reserve(occurrences(text, "\"sha256\""));
    std::string wrong;
    const bool read = json::read_map(reader, wrong, [&](std::string_view path, std::string& w) {
        Verified& verified = members.emplace_back(std::string(path), Verified{}).second;
        return json::read_record(reader, kForm, w, [&](std::size_t index, std::string& field_wrong) {
            return index == 0   ? reader.number(verified.size, field_wrong)
                   : index == 1 ? reader.number(verified.modified, field_wrong)
                                : reader.text(verified.sha256, field_wrong);
        });
    });
    if (!read || !reader.at_end()) return reader.broken();
    if (!wrong.empty()) return make_error(std::move(wrong));
    return cache_of(members);
}

Result<VerifiedCache> parse_verified_cache_by_tree(std::string_view text) {
    // Each record is read as soon as it is complete; no tree of the whole file is made.
    std::vector<std::pair<std::string, Verified>> members;
    std::optional<Error> member_error;
    const json::RecordShape record_shape(kSpec);
    const json::Shape shape{json::Shape::Keep::Each, {}, &record_shape.shape(),
                            [&](std::string&& path, json::Value&& member) {
                                if (member_error) return;
                                auto verified = read_verified(member);
                                if (verified.ok()) members.emplace_back(std::move(path), std::move(verified).value());
                                else member_error = verified.error();
                            }};
    QM_TRY(auto value, parse_metadata_json(text, shape));
    if (value.kind != json::Value::Kind::Object)
        return make_error("invalid type: " + json::describe(value) + ", expected a map");
    if (member_error) return *member_error;
    return cache_of(members);
}

std::string to_text(const VerifiedCache& cache) {
    // A record's text is its path and checksum and about a hundred bytes more.
    std::size_t length = 4;
    for (const auto& [path, verified] : cache) length += path.size() + verified.sha256.size() + 100;
    std::string out;
    out.reserve(length);
    VerifiedText text;
    for (const auto& [path, verified] : cache) text.add(out, path, verified);
    text.finish(out);
    return out;
}

void VerifiedText::add(std::string& out, std::string_view path, std::uint64_t size, std::uint64_t modified,
                       std::string_view sha256) {
    if (!begun_) {
        begun_ = true;
        writer_.open_object(out);
    }
    writer_.key(out, path);
    writer_.open_object(out);
    writer_.key(out, "size");
    writer_.number(out, size);
    writer_.key(out, "modified");
    writer_.number(out, modified);
    writer_.key(out, "sha256");
    writer_.text(out, sha256);
    writer_.close_object(out);
}

void VerifiedText::finish(std::string& out) {
    if (!begun_) writer_.open_object(out);
    writer_.close_object(out);
}

}  // namespace qm::sync
