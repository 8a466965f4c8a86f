#include "sync/prepare.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <unordered_set>

#include "lib/ascii_case.h"
#include "lib/commands/local_commands.h"
#include "lib/json/json_file.h"
#include "lib/relative_path.h"
#include "lib/state_files.h"
#include "platform/path_text.h"
#include "sync/byte_count.h"
#include "sync/control_check.h"
#include "sync/file_hash.h"
#include "sync/folder_ownership.h"
#include "sync/metadata_paths.h"
#include "sync/server_answers.h"
#include "lib/http/status_text.h"

namespace qm::sync {

namespace {

constexpr std::chrono::seconds kManifestTimeout{30};

bool is_checksum(std::string_view text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::optional<SyncError> request_manifest(EngineState& run) {
    run.server = run.app.settings.copy().server_url;
    const std::string address = run.server + "/api/games/" + run.job.game_id + "/manifest";
    const SyncError unreachable = SyncError::failed("Cannot reach the Quillmarsh server at " + run.server);
    if (!run.app.http_client) return unreachable;

    auto sent = run.app.http_client->send(
        with_token(http::Request{.url = address, .timeout = kManifestTimeout}, run.job.token));
    if (!sent.ok()) return unreachable;
    http::Response& answer = *sent;
    const int status = answer.status();
    if (status == 401) return SyncError::signed_out();
    if (status == 403) return classify_forbidden(answer);
    if (status < 200 || status > 299)
        return SyncError::failed("The server has no downloadable release for this game (" + status_text(status) + ")");

    const SyncError unreadable = SyncError::failed("The server sent a file list this launcher cannot read");
    auto body = answer.read_all(kManifestBodyLimit);
    if (!body.ok()) return unreadable;
    auto manifest = parse_manifest(*body);
    if (!manifest.ok()) return unreadable;
    run.manifest = std::move(manifest).value();
    return std::nullopt;
}

std::optional<SyncError> validate_release(EngineState& run) {
    std::unordered_set<std::string> seen;
    for (const auto& file : run.manifest.files) {
        auto relative = safe_relative_path(file.path);
        if (!relative) return SyncError::failed("The release contains an unsafe path: " + file.path);
        if (!is_checksum(file.sha256)) return SyncError::failed("The release lists " + file.path + " incorrectly");
        if (!seen.insert(ascii_lower(file.path)).second)
            return SyncError::failed("The release lists " + file.path + " incorrectly");
        run.release.push_back({file, run.game / *relative});
    }
    if (!safe_relative_path(run.manifest.executable))
        return SyncError::failed("The release has an unsafe start file path");
    return std::nullopt;
}

std::optional<SyncError> make_folders(EngineState& run) {
    struct stat st;
    const bool existed = ::lstat(run.game.c_str(), &st) == 0 || errno != ENOENT;
    auto made = json::create_folders(run.staging);
    if (!made.ok()) return SyncError::failed("Cannot create " + path_text(run.game) + ": " + made.error().message);
    if (!existed) note_created_folder(run.game);
    return std::nullopt;
}

void read_metadata(EngineState& run) {
    if (auto text = read_text_file(manifest_file(run.game)); text.ok() && *text) {
        if (auto previous = parse_manifest(**text); previous.ok()) run.previous = std::move(previous).value();
    }
    if (run.job.verify) return;
    if (auto text = read_text_file(verified_file(run.game)); text.ok() && *text) {
        if (auto cache = parse_verified_cache(**text); cache.ok()) run.cache = std::move(cache).value();
    }
}

std::optional<SyncError> scan(EngineState& run) {
    for (const auto& entry : run.release) {
        if (auto stop = requested_stop(run.control)) return stop;
        const FileFacts facts = file_facts(entry.local);
        if (facts.kind != FileKind::Regular || facts.stamp.size != entry.file.size) {
            run.fetch_list.push_back(entry);
            continue;
        }
        const auto cached = run.cache.find(entry.file.path);
        const bool trusted = cached != run.cache.end() && cached->second.size == facts.stamp.size &&
                             cached->second.modified == facts.stamp.modified &&
                             equals_ignoring_ascii_case(cached->second.sha256, entry.file.sha256);
        if (!trusted) run.check_list.push_back(entry);
    }
    return std::nullopt;
}

std::optional<SyncError> check(EngineState& run) {
    std::uint64_t total = 0;
    for (const auto& entry : run.check_list) total = add_saturating(total, entry.file.size);
    run.reporter.begin_phase(Phase::Preparing, total);

    for (const auto& entry : run.check_list) {
        if (auto stop = requested_stop(run.control)) return stop;
        run.reporter.set_file(entry.file.path);
        auto hashed = hash_file(entry.local, run.control, run.reporter);
        if (auto* stop = std::get_if<SyncError>(&hashed)) return *stop;
        if (auto* error = std::get_if<Error>(&hashed))
            return SyncError::failed("Cannot read " + path_text(entry.local) + ": " + error->message);
        const auto& file = std::get<HashedFile>(hashed);
        if (equals_ignoring_ascii_case(file.digest, entry.file.sha256)) {
            // A file that moved while it was read is not vouched for; the next sync reads it again.
            if (!file.changed && file_facts(entry.local).stamp == file.stamp)
                record_verified(run.cache, entry.file.path, entry.local, file.digest);
        } else {
            run.cache.erase(entry.file.path);
            run.fetch_list.push_back(entry);
        }
    }
    (void)json::write_json_atomic(verified_file(run.game), to_json(run.cache));
    return std::nullopt;
}

}  // namespace

std::optional<SyncError> fetch_and_validate_manifest(EngineState& run) {
    run.reporter.emit_progress(Phase::Preparing);
    if (!run.job.token) return SyncError::signed_out();
    if (auto failed = request_manifest(run)) return failed;
    run.game = game_folder(run.app, run.job.game_id);
    run.metadata = metadata_folder(run.game);
    run.staging = staging_folder(run.game);
    return validate_release(run);
}

std::optional<SyncError> prepare_and_check(EngineState& run) {
    if (auto failed = make_folders(run)) return failed;
    read_metadata(run);
    if (auto stop = scan(run)) return stop;
    return check(run);
}

}  // namespace qm::sync
