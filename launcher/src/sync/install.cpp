#include "sync/install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "lib/ascii_case.h"
#include "lib/json/json_file.h"
#include "lib/relative_path.h"
#include "lib/state_files.h"
#include "platform/path_text.h"
#include "platform/remove_tree.h"
#include "sync/control_check.h"
#include "sync/file_hash.h"
#include "sync/folder_names.h"
#include "sync/game_tree.h"
#include "sync/metadata_paths.h"

namespace qm::sync {

namespace {

struct Installing {
    EngineState& run;
    std::unordered_set<std::string> new_paths;       // lowercased paths of the new release
    std::unordered_set<std::string> previous_paths;  // lowercased paths of the previous one
    // The folders made sure of by this install, with what they held before it placed files.
    std::unordered_map<std::string, FolderNames> real_folders;
};

bool access_denied(const Error& error) { return error.kind == EACCES || error.kind == EPERM; }

// Something that stands where the release needs a folder, or a folder where it needs a
// file, is cleared only when the previous release listed it; the user's own files stay.
bool listed_before(const Installing& in, const std::string& relative) {
    return in.previous_paths.contains(ascii_lower(relative));
}

// A folder where the release now has a file: the files the previous release kept in it go
// first, then the folder, if that leaves it empty. The folders above it stay: the file goes there.
void clear_folder_for_file(Installing& in, const ReleaseFile& entry, const std::filesystem::path& relative) {
    struct stat st;
    if (::lstat(entry.local.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !in.run.previous) return;
    const std::string prefix = ascii_lower(entry.file.path) + "/";
    for (const auto& old : in.run.previous->files) {
        const std::string lowered = ascii_lower(old.path);
        if (lowered.rfind(prefix, 0) != 0 || in.new_paths.contains(lowered)) continue;
        if (auto inside = safe_relative_path(old.path)) remove_with_empty_parents(in.run.game, *inside, relative);
    }
    ::rmdir(entry.local.c_str());
}

// The start file gets the execute bits that its read bits allow.
void make_runnable(const std::filesystem::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    ::chmod(path.c_str(), st.st_mode | ((st.st_mode & 0444) >> 2));
}

std::optional<SyncError> place(Installing& in) {
    EngineState& run = in.run;
    std::unordered_map<std::string, std::size_t> users;
    for (const auto& entry : run.fetch_list) ++users[ascii_lower(entry.file.sha256)];
    const auto start_file = safe_relative_path(run.manifest.executable);

    for (const auto& entry : run.fetch_list) {
        const std::string key = ascii_lower(entry.file.sha256);
        const auto staged = staged_path(run.staging, key);
        const auto relative = *safe_relative_path(entry.file.path);
        const auto parent = entry.local.parent_path();

        // Files share folders: each folder is made sure of, and read, once per install.
        auto folder = in.real_folders.find(relative.parent_path().native());
        if (folder == in.real_folders.end()) {
            auto folders = make_real_folders(run.game, relative.parent_path(),
                                             [&](const std::string& path) { return listed_before(in, path); });
            if (!folders.ok())
                return SyncError::failed("Cannot create " + path_text(parent) + ": " + folders.error().message);
            folder = in.real_folders.emplace(relative.parent_path().native(), FolderNames(parent)).first;
        }
        const FolderNames& present = folder->second;
        if (present.may_hold(entry.local)) clear_folder_for_file(in, entry, relative);

        Result<void> placed;
        if (--users[key] == 0) {
            if (::rename(staged.c_str(), entry.local.c_str()) != 0)
                placed = Error{std::strerror(errno), errno};
        } else {
            auto temporary = staged;
            temporary += ".copy";
            placed = copy_replacing(staged, temporary, entry.local);
        }
        if (!placed.ok()) {
            if (access_denied(placed.error()))
                return SyncError::failed("Could not replace " + entry.file.path + ". Close " + run.job.title +
                                         " if it is running, then try again.");
            return SyncError::failed("Cannot write " + path_text(entry.local) + ": " + placed.error().message);
        }

        // A partial file an older launcher left beside the game file; never one the release lists.
        auto part = entry.local;
        part += ".part";
        if (present.may_hold(part) && !in.new_paths.contains(ascii_lower(entry.file.path + ".part")))
            ::unlink(part.c_str());
        if (start_file && relative == *start_file) make_runnable(entry.local);
        record_verified(run.cache, entry.file.path, entry.local, key);
    }
    return std::nullopt;
}

void remove_dropped(Installing& in) {
    if (!in.run.previous) return;
    for (const auto& old : in.run.previous->files) {
        if (in.new_paths.contains(ascii_lower(old.path))) continue;
        auto relative = safe_relative_path(old.path);
        if (!relative) continue;
        remove_with_empty_parents(in.run.game, *relative);
    }
}

void tidy_cache(Installing& in) {
    std::erase_if(in.run.cache, [&](const auto& entry) { return !in.new_paths.contains(ascii_lower(entry.first)); });
}

std::uint64_t now_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace

std::optional<SyncError> begin_installing(EngineState& run) {
    if (auto stop = requested_stop(run.control)) return stop;
    run.reporter.set_file("");
    run.reporter.emit_progress(Phase::Installing);
    return std::nullopt;
}

EngineResult install_and_commit(EngineState& run) {
    Installing in{run, {}, {}, {}};
    for (const auto& file : run.manifest.files) in.new_paths.insert(ascii_lower(file.path));
    if (run.previous)
        for (const auto& file : run.previous->files) in.previous_paths.insert(ascii_lower(file.path));

    if (auto failed = place(in)) return *failed;
    remove_dropped(in);
    tidy_cache(in);
    (void)remove_tree_no_follow(run.staging);

    if (auto written = json::write_json_atomic(manifest_file(run.game), to_json(run.manifest)); !written.ok())
        return SyncError::failed(written.error().message);
    (void)json::write_text_atomic(verified_file(run.game), to_text(run.cache));

    InstalledGame record{run.job.game_id,       run.job.title,         run.manifest.version,
                         run.manifest.executable, path_text(run.game), run.manifest.total_size,
                         now_seconds()};
    const auto previous_version = run.app.installed_games.with([&](InstalledGames& games) {
        auto it = games.find(run.job.game_id);
        return it == games.end() ? std::optional<std::string>{} : std::optional<std::string>{it->second.version};
    });
    run.app.installed_games.with([&](InstalledGames& games) { games[run.job.game_id] = record; });
    if (auto saved = save_installed(run.app); !saved.ok()) return SyncError::failed(saved.error().message);

    OutcomeKind kind = OutcomeKind::Installed;
    if (previous_version)
        kind = *previous_version != run.manifest.version ? OutcomeKind::Updated
               : run.fetch_list.empty()                  ? OutcomeKind::Verified
                                                         : OutcomeKind::Repaired;
    return SyncOutcome{kind, run.manifest.version, run.fetch_list.size(), run.download_total};
}

}  // namespace qm::sync
