/*
 * Reads the text of verified.json into the map and writes it back. Parsing gathers the records in
 * file order first and builds the map only once the whole text has proved valid. Writing goes
 * record by record through VerifiedText, which needs its add calls first and then one finish.
 */
#include "sync/verified_cache.h"

#include <array>
#include <utility>
#include <vector>

#include "core/json/json_writer.h"
#include "core/json/pull_record.h"
#include "sync/metadata_json.h"

namespace qm::sync {

namespace {

// The order counts: parse_verified_cache picks the field to fill by its index here, 0 for size, 1
// for modified, 2 for sha256.
constexpr std::array<std::string_view, 3> kKeys = {"size", "modified", "sha256"};
constexpr json::RecordForm kForm{"Verified", kKeys, json::ArrayForm::AllFields};

// The members in order, filled into a map sized for them: its order, the order of the next
// write, then depends on the members alone.
VerifiedCache cache_of(std::vector<std::pair<std::string, Verified>>& members) {
    VerifiedCache cache;
    cache.reserve(members.size());
    // Members come in file order, so of two records for one path the later replaces the earlier.
    for (auto& [path, verified] : members) cache.insert_or_assign(std::move(path), std::move(verified));
    return cache;
}

}  // namespace

Result<VerifiedCache> parse_verified_cache(std::string_view text) {
    json::PullReader reader(text, kMaxNesting);
    std::vector<std::pair<std::string, Verified>> members;
    // Each record has one such key, so this estimates their number. It only sizes the vector; a
    // path that is itself "sha256" merely reserves one place too many.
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
    // After a failure the last member may be half filled, so the verdict must come before the map
    // is made.
    QM_TRY_VOID(json::read_verdict(reader, read, wrong));
    return cache_of(members);
}

std::string to_text(const VerifiedCache& cache) {
    // A record's text is its path and checksum and about a hundred bytes more.
    std::size_t length = 4;
    // An estimate: a 10-byte path with a 64-character checksum adds 174. If it falls short, the
    // string just grows.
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
    // With no record added the object was never opened; opening it here makes an empty cache a
    // valid, empty object.
    if (!begun_) writer_.open_object(out);
    writer_.close_object(out);
}

}  // namespace qm::sync
