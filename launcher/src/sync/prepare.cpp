#include "sync/prepare.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/ascii_case.h"
#include "base/hex.h"
#include "core/game_folder.h"
#include "core/http/status_text.h"
#include "core/state_files.h"
#include "platform/durable_write.h"
#include "platform/file_status.h"
#include "platform/path_text.h"
#include "sync/byte_count.h"
#include "sync/control_check.h"
#include "sync/file_hash.h"
#include "sync/file_stamp.h"
#include "sync/folded_text.h"
#include "sync/folder_ownership.h"
#include "platform/link_safe_files.h"
#include "sync/metadata_paths.h"
#include "sync/release_path.h"
#include "sync/server_answers.h"

namespace qm::sync {

namespace {

bool is_checksum(std::string_view text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return hex_value(c) >= 0; });
}

std::optional<SyncError> request_manifest(const SyncRun& run, SyncPlan& plan) {
    plan.server = run.app.settings.copy().server_url;
    const std::string address = plan.server + "/api/games/" + run.job.game_id + "/manifest";
    const SyncError unreachable = SyncError::failed("Cannot reach the Quillmarsh server at " + plan.server);
    if (!run.app.http_client) return unreachable;

    auto sent = run.app.http_client->send(with_token(
        http::Request{.url = address, .timeout = run.env.manifest_limit, .stop = stop_check(run.control)}, run.job.token));
    if (auto stop = requested_stop(run.control)) return stop;
    if (!sent.ok()) return unreachable;
    http::Response& answer = *sent;
    const int status = answer.status();
    if (status == 401) return SyncError::signed_out();
    if (status == 403) return classify_forbidden(answer);
    if (status < 200 || status > 299)
        return SyncError::failed("The server has no downloadable release for this game (" + status_text(status) + ")");

    const SyncError unreadable = SyncError::failed("The server sent a file list this launcher cannot read");
    auto body = answer.read_all(kManifestBodyLimit);
    if (auto stop = requested_stop(run.control)) return stop;
    if (!body.ok()) return unreadable;
    auto manifest = parse_manifest(*body, [&] { return requested_stop(run.control).has_value(); });
    if (!manifest.ok()) return requested_stop(run.control).value_or(unreadable);
    plan.manifest = std::move(manifest).value();
    return std::nullopt;
}

std::optional<SyncError> validate_release(const SyncRun& run, SyncPlan& plan) {
    const auto& files = plan.manifest.files;
    FoldedIndex seen(files.size(), [&](std::size_t i) { return std::string_view(files[i].path); });
    // A release may list a great many files: a pause or cancel is seen between them.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (auto stop = requested_stop(run.control)) return stop;
        const ManifestFile file = files[i];
        if (!is_safe_path(file.path))
            return SyncError::failed("The release contains an unsafe path: " + shown_path(file.path));
        if (!is_checksum(file.sha256) || seen.insert(i) != i)
            return SyncError::failed("The release lists " + shown_path(file.path) + " incorrectly");
    }
    if (!is_safe_path(plan.manifest.executable)) return SyncError::failed("The release has an unsafe start file path");
    return std::nullopt;
}

// Runs the tasks, each on a thread of its own where one can be started, the last on this
// thread; returns when all have ended, throwing what a task threw, as if they had run here.
void run_together(const std::vector<std::function<void()>>& tasks) {
    std::vector<std::exception_ptr> thrown(tasks.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            auto task = [&tasks, &thrown, i] {
                try {
                    tasks[i]();
                } catch (...) {
                    thrown[i] = std::current_exception();
                }
            };
            if (i + 1 == tasks.size()) {
                task();
                break;
            }
            try {
                threads.emplace_back(task);
            } catch (const std::system_error&) {
                task();
            }
        }
    }  // the threads are joined here
    for (const auto& exception : thrown)
        if (exception) std::rethrow_exception(exception);
}

std::optional<SyncError> make_folders(const SyncRun& run, const SyncPlan& plan) {
    if (const auto unusable = unusable_game_folder(plan.game))
        return SyncError::failed("Cannot create " + shown_disk_path(plan.game) + ": " + *unusable);
    // installed.json is written there last of all: a folder that cannot be made (a link that
    // leads nowhere, say) must stop the sync before it changes the game, not after.
    if (auto data = create_folders(run.app.data_dir); !data.ok())
        return SyncError::failed("Cannot create the launcher's data folder " + shown_disk_path(run.app.data_dir) +
                                 ": " + data.error().message);
    std::error_code looked;
    const bool existed = link_status(plan.game, looked) || looked != std::errc::no_such_file_or_directory;
    // The game folder may be reached through a link, its metadata folder never: a link there
    // would take downloads, metadata files and deletes elsewhere.
    auto made = create_folders(plan.game);
    if (made.ok()) made = make_real_folders(plan.game, staging_below_game(), [](const std::string&) { return false; });
    if (!made.ok()) return SyncError::failed("Cannot create " + shown_disk_path(plan.game) + ": " + made.error().message);
    if (!existed) note_created_folder(plan.game);
    return std::nullopt;
}

void read_previous_manifest(SyncPlan& plan) {
    if (auto text = read_text_file(manifest_file(plan.game), kMetadataFileLimit); text.ok() && *text) {
        if (auto previous = parse_manifest(**text); previous.ok()) plan.previous = std::move(previous).value();
    }
}

void read_verified_cache(const SyncRun& run, SyncPlan& plan) {
    if (run.job.verify) return;
    if (auto text = read_text_file(verified_file(plan.game), kMetadataFileLimit); text.ok() && *text) {
        if (auto cache = parse_verified_cache(**text); cache.ok()) plan.cache = std::move(cache).value();
    }
}

// What stands at each release file's place. A pause or cancel stops the look-ups early; the
// scan then looks up, one by one, whatever it still needs.
struct Survey {
    std::vector<FileFacts> facts;
    std::vector<unsigned char> gathered;
};

// Each thread looks up at least this many files; a smaller game is surveyed on this thread
// alone, as starting threads would cost more than they save.
constexpr std::size_t kFilesPerPart = 1024;

// Each path is built in one buffer: a path object per file would cost more memory and time
// than the look-up itself, and threads that make memory together slow each other down.
void look_up_range(const SyncRun& run, const SyncPlan& plan, Survey& survey, std::size_t begin, std::size_t end) {
    FolderFacts folders;
    std::string path = release_file_path(plan.game, "").native();
    const std::size_t folder_length = path.size();
    for (std::size_t i = begin; i < end; ++i) {
        if (requested_stop(run.control)) return;
        path.resize(folder_length);
        path += plan.manifest.files[i].path;
        survey.facts[i] = folders.of(path);
        survey.gathered[i] = 1;
    }
}

// The look-ups, the previous manifest and the cache, made at once by a few threads on a large
// game: the look-ups are most of a re-check, and the file system answers several at a time;
// each metadata file is about as long as the release.
Survey survey_and_read_metadata(const SyncRun& run, SyncPlan& plan) {
    const std::size_t count = plan.manifest.files.size();
    Survey survey{std::vector<FileFacts>(count), std::vector<unsigned char>(count, 0)};
    const std::size_t cores = std::max(4u, std::thread::hardware_concurrency());
    const std::size_t parts = std::min({cores - 2, std::size_t{6}, count / kFilesPerPart});
    if (parts == 0) {
        look_up_range(run, plan, survey, 0, count);
        read_previous_manifest(plan);
        read_verified_cache(run, plan);
        return survey;
    }
    std::vector<std::function<void()>> tasks;
    for (std::size_t part = 0; part < parts; ++part) {
        const std::size_t begin = count * part / parts, end = count * (part + 1) / parts;
        tasks.emplace_back([&run, &plan, &survey, begin, end] { look_up_range(run, plan, survey, begin, end); });
    }
    tasks.emplace_back([&plan] { read_previous_manifest(plan); });
    tasks.emplace_back([&run, &plan] { read_verified_cache(run, plan); });
    run_together(tasks);
    return survey;
}

// Fills the fetch list with what is missing or of another size, and answers what must be read
// again because the cache cannot vouch for it.
std::optional<SyncError> scan(const SyncRun& run, SyncPlan& plan, const Survey& survey,
                              std::vector<std::size_t>& check_list) {
    FolderFacts folders;
    for (std::size_t i = 0; i < plan.manifest.files.size(); ++i) {
        const ManifestFile file = plan.manifest.files[i];
        if (auto stop = requested_stop(run.control)) return stop;
        const FileFacts facts = survey.gathered[i] ? survey.facts[i] : folders.of(plan.local(i));
        if (facts.kind != FileKind::Regular || facts.stamp.size != file.size) {
            plan.fetch_list.push_back(i);
            continue;
        }
        const auto cached = plan.cache.find(file.path);
        const bool trusted = cached != plan.cache.end() && cached->second.size == facts.stamp.size &&
                             cached->second.modified == facts.stamp.modified &&
                             equals_ignoring_ascii_case(cached->second.sha256, file.sha256);
        if (!trusted) check_list.push_back(i);
    }
    return std::nullopt;
}

std::optional<SyncError> check(const SyncRun& run, SyncPlan& plan, const std::vector<std::size_t>& check_list) {
    std::uint64_t total = 0;
    for (const std::size_t index : check_list) total = add_saturating(total, plan.file(index).size);
    run.reporter.begin_phase(Phase::Preparing, total);

    for (const std::size_t index : check_list) {
        const ManifestFile entry = plan.file(index);
        const auto local = plan.local(index);
        if (auto stop = requested_stop(run.control)) return stop;
        run.reporter.set_file(std::string(entry.path));
        auto hashed = hash_file(local, run.control, run.reporter);
        if (auto* stop = std::get_if<SyncError>(&hashed)) return *stop;
        if (auto* error = std::get_if<Error>(&hashed))
            return SyncError::failed("Cannot read " + shown_disk_path(local) + ": " + error->message);
        const auto& file = std::get<HashedFile>(hashed);
        if (equals_ignoring_ascii_case(file.digest, entry.sha256)) {
            // A file that moved while it was read is not vouched for; the next sync reads it again.
            if (!file.changed && file_facts(local).stamp == file.stamp)
                record_verified(plan.cache, entry.path, local, file.digest);
        } else {
            forget(plan.cache, entry.path);
            plan.fetch_list.push_back(index);
        }
    }
    (void)write_text_atomic(verified_file(plan.game), to_text(plan.cache));
    return std::nullopt;
}

}  // namespace

std::variant<SyncPlan, SyncError> prepare(const SyncRun& run) {
    run.reporter.emit_progress(Phase::Preparing);
    if (!run.job.token) return SyncError::signed_out();
    SyncPlan plan;
    if (auto failed = request_manifest(run, plan)) return *failed;
    plan.game = game_folder(run.app, run.job.game_id);
    plan.staging = staging_folder(plan.game);
    if (auto failed = validate_release(run, plan)) return *failed;

    if (auto failed = make_folders(run, plan)) return *failed;
    const Survey survey = survey_and_read_metadata(run, plan);
    std::vector<std::size_t> check_list;
    if (auto stop = scan(run, plan, survey, check_list)) return *stop;
    if (auto failed = check(run, plan, check_list)) return *failed;
    for (const std::size_t index : plan.fetch_list)
        plan.download_total = add_saturating(plan.download_total, plan.file(index).size);
    return plan;
}

}  // namespace qm::sync
