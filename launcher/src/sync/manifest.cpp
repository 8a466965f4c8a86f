#include "sync/manifest.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lib/json/record_reader.h"
#include "lib/ascii_case.h"
#include "sync/metadata_json.h"

namespace qm::sync {

namespace {

constexpr std::array<json::FieldSpec, 5> kManifestFields = {{
    {"gameId", json::FieldKind::Text},
    {"version", json::FieldKind::Text},
    {"executable", json::FieldKind::Text},
    {"totalSize", json::FieldKind::Unsigned},
    {"files", json::FieldKind::List},
}};
constexpr json::RecordSpec kManifestSpec{"Manifest", kManifestFields, json::ArrayForm::AllFields};

constexpr std::array<json::FieldSpec, 3> kFileFields = {{
    {"path", json::FieldKind::Text},
    {"size", json::FieldKind::Unsigned},
    {"sha256", json::FieldKind::Text},
}};
constexpr json::RecordSpec kFileSpec{"ManifestFile", kFileFields, json::ArrayForm::AllFields};

using Slots = std::vector<std::optional<json::FieldValue>>;

Result<Slots> read_complete(const json::Value& value, const json::RecordSpec& spec) {
    QM_TRY(auto slots, json::read_record(value, spec));
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) return make_error(json::missing_field(spec.fields[i].key));
    return slots;
}

Result<ManifestFile> read_manifest_file(const json::Value& value) {
    QM_TRY(auto slots, read_complete(value, kFileSpec));
    ManifestFile file;
    file.path = std::move(std::get<std::string>(*slots[0]));
    file.size = std::get<std::uint64_t>(*slots[1]);
    file.sha256 = std::move(std::get<std::string>(*slots[2]));
    return file;
}

// A listed file that is also the folder of another listed file cannot be placed, and one
// checksum names one staged file, which cannot have two lengths. Letter case folds as the
// engine folds it, since a release must install on a file system that ignores case, too.
Result<void> check_release_layout(const std::vector<ManifestFile>& files) {
    std::vector<std::string> lowered;
    lowered.reserve(files.size());
    std::unordered_map<std::string, std::uint64_t> size_of_checksum;
    for (const auto& file : files) {
        lowered.push_back(ascii_lower(file.path));
        const auto [entry, added] = size_of_checksum.try_emplace(ascii_lower(file.sha256), file.size);
        if (!added && entry->second != file.size)
            return make_error("checksum " + file.sha256 + " is listed with two sizes");
    }

    const std::unordered_set<std::string_view> paths(lowered.begin(), lowered.end());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string_view path = lowered[i];
        for (auto slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
            if (paths.contains(path.substr(0, slash)))
                return make_error("\"" + files[i].path + "\" lies inside another listed file");
    }
    return {};
}

}  // namespace

Result<std::vector<ManifestFile>> read_manifest_files(const json::Value& list) {
    if (list.kind != json::Value::Kind::Array)
        return make_error("invalid type: " + json::describe(list) + ", expected a sequence");
    std::vector<ManifestFile> files;
    files.reserve(list.items.size());
    for (const auto& item : list.items) {
        QM_TRY(auto file, read_manifest_file(item));
        files.push_back(std::move(file));
    }
    return files;
}

Result<Manifest> parse_manifest(std::string_view text) {
    QM_TRY(auto value, parse_metadata_json(text));
    QM_TRY(auto slots, read_complete(value, kManifestSpec));
    Manifest manifest;
    manifest.game_id = std::move(std::get<std::string>(*slots[0]));
    manifest.version = std::move(std::get<std::string>(*slots[1]));
    manifest.executable = std::move(std::get<std::string>(*slots[2]));
    manifest.total_size = std::get<std::uint64_t>(*slots[3]);
    QM_TRY(manifest.files, read_manifest_files(*std::get<const json::Value*>(*slots[4])));
    QM_TRY_VOID(check_release_layout(manifest.files));
    return manifest;
}

nlohmann::ordered_json to_json(const Manifest& manifest) {
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const auto& file : manifest.files) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["path"] = file.path;
        entry["size"] = file.size;
        entry["sha256"] = file.sha256;
        files.push_back(std::move(entry));
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["gameId"] = manifest.game_id;
    out["version"] = manifest.version;
    out["executable"] = manifest.executable;
    out["totalSize"] = manifest.total_size;
    out["files"] = std::move(files);
    return out;
}

}  // namespace qm::sync
