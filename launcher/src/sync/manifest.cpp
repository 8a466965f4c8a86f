#include "sync/manifest.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/json/json_writer.h"
#include "core/json/pull_record.h"
#include "core/relative_path.h"
#include "platform/durable_write.h"
#include "platform/path_text.h"
#include "sync/folded_text.h"
#include "sync/metadata_json.h"

namespace qm::sync {

namespace {

// A listed file that is also the folder of another listed file cannot be placed, and one
// checksum names one staged file, which cannot have two lengths. Letter case folds as the
// engine folds it, since a release must install on a file system that ignores case, too.
// The folders of a path are looked up in one pass over it. A path too long for any file
// system is left out: the engine refuses it by name.
Result<void> check_release_layout(const ManifestFiles& files, const Interrupted& interrupted) {
    const auto stop = [&] { return interrupted && interrupted(); };
    // Sized for the texts that can differ: all the empty ones are one, and a release of many
    // tiny records must not cost a table slot per record.
    const auto distinct = [&](auto text_of) {
        std::size_t filled = 1;
        for (std::size_t i = 0; i < files.size(); ++i) filled += !text_of(i).empty();
        return std::min(files.size(), filled);
    };
    {
        const auto sum_at = [&](std::size_t i) { return files[i].sha256; };
        FoldedIndex checksums(distinct(sum_at), sum_at);
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (stop()) return make_error(std::string(kInterrupted));
            const std::size_t first = checksums.insert(i);
            if (files[first].size != files[i].size)
                return make_error("checksum " + std::string(files[i].sha256) + " is listed with two sizes");
        }
    }

    const auto placeable = [](const ManifestFile& file) { return file.path.size() <= kMaxPathBytes; };
    const auto path_at = [&](std::size_t i) { return files[i].path; };
    FoldedIndex paths(distinct(path_at), path_at);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (placeable(files[i])) paths.insert(i);
    for (const auto& file : files) {
        if (stop()) return make_error(std::string(kInterrupted));
        if (!placeable(file)) continue;
        FoldedPrefixes folders(file.path);
        std::string_view folder;
        std::uint64_t hash;
        while (folders.next(folder, hash))
            if (paths.contains(folder, hash)) return make_error(shown_path(file.path) + " lies inside another listed file");
    }
    return {};
}

constexpr std::array<std::string_view, 5> kManifestKeys = {"gameId", "version", "executable", "totalSize", "files"};
constexpr json::RecordForm kManifestForm{"Manifest", kManifestKeys, json::ArrayForm::AllFields};
constexpr std::array<std::string_view, 3> kFileKeys = {"path", "size", "sha256"};
constexpr json::RecordForm kFileForm{"ManifestFile", kFileKeys, json::ArrayForm::AllFields};

// The files list; `file_wrong` gets the first file record's error, which counts only when the
// manifest itself reads.
bool read_files(json::PullReader& reader, ManifestFiles& files, std::string& wrong, std::string& file_wrong) {
    if (reader.peek() != '[') return reader.wrong_kind(wrong, "a sequence");
    if (!reader.open_array()) return false;
    for (bool first = true;; first = false) {
        const auto next = reader.next_item(first);
        if (next == json::PullReader::Next::Broken) return false;
        if (next == json::PullReader::Next::End) return true;
        if (!file_wrong.empty()) {
            if (!reader.skip_value()) return false;
            continue;
        }
        // The path and the checksum go straight into the list's shared texts, in the order
        // the record gives them.
        std::string& texts = files.texts();
        files.open_file();
        std::uint64_t size = 0;
        std::size_t path_length = 0;
        bool sum_read = false;
        bool path_first = true;
        const bool read = json::read_record(reader, kFileForm, file_wrong, [&](std::size_t index, std::string& w) {
            if (index == 1) return reader.number(size, w);
            const std::size_t before = texts.size();
            const bool ok = reader.append_text(texts, w);
            if (index == 0) {
                path_length = texts.size() - before;
                path_first = !sum_read;
            } else {
                sum_read = true;
            }
            return ok;
        });
        files.close_file(size, path_length, path_first);
        if (!read) return false;
    }
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view text, const Interrupted& interrupted) {
    // Each file record is read straight into the list: nothing of what the manifest skips is
    // kept. An error in a file record counts only when the manifest itself reads.
    json::PullReader reader(text, kMaxNesting);
    Manifest manifest;
    std::string wrong;
    std::string file_wrong;
    const bool read = json::read_record(reader, kManifestForm, wrong, [&](std::size_t index, std::string& w) {
        switch (index) {
            case 0: return reader.text(manifest.game_id, w);
            case 1: return reader.text(manifest.version, w);
            case 2: return reader.text(manifest.executable, w);
            case 3: return reader.number(manifest.total_size, w);
            default: return read_files(reader, manifest.files, w, file_wrong);
        }
    });
    QM_TRY_VOID(json::read_verdict(reader, read, wrong));
    if (!file_wrong.empty()) return make_error(std::move(file_wrong));
    QM_TRY_VOID(check_release_layout(manifest.files, interrupted));
    return manifest;
}

std::string to_text(const Manifest& manifest) {
    std::size_t length = 200 + manifest.game_id.size() + manifest.version.size() + manifest.executable.size();
    length += manifest.files.texts_size() + 90 * manifest.files.size();
    std::string out;
    out.reserve(length);
    ManifestText parts(manifest);
    while (parts(out)) {
    }
    return out;
}

bool ManifestText::operator()(std::string& out) {
    const Manifest& manifest = *manifest_;
    if (!begun_) {
        begun_ = true;
        writer_.open_object(out);
        writer_.key(out, "gameId");
        writer_.text(out, manifest.game_id);
        writer_.key(out, "version");
        writer_.text(out, manifest.version);
        writer_.key(out, "executable");
        writer_.text(out, manifest.executable);
        writer_.key(out, "totalSize");
        writer_.number(out, manifest.total_size);
        writer_.key(out, "files");
        writer_.open_array(out);
    }
    const std::size_t start = out.size();
    for (; next_file_ < manifest.files.size(); ++next_file_) {
        if (out.size() - start >= kTextPartBytes) return true;
        const ManifestFile file = manifest.files[next_file_];
        writer_.open_object(out);
        writer_.key(out, "path");
        writer_.text(out, file.path);
        writer_.key(out, "size");
        writer_.number(out, file.size);
        writer_.key(out, "sha256");
        writer_.text(out, file.sha256);
        writer_.close_object(out);
    }
    writer_.close_array(out);
    writer_.close_object(out);
    return false;
}

}  // namespace qm::sync
