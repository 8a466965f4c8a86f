#include "sync/install.h"

#include <chrono>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/ascii_case.h"
#include "core/relative_path.h"
#include "core/state_files.h"
#include "platform/durable_write.h"
#include "platform/file_names.h"
#include "platform/file_status.h"
#include "platform/link_safe_files.h"
#include "platform/os_error.h"
#include "platform/path_text.h"
#include "platform/remove_tree.h"
#include "platform/runnable_file.h"
#include "sync/changed_folders.h"
#include "sync/control_check.h"
#include "sync/file_stamp.h"
#include "sync/folded_text.h"
#include "sync/folder_names.h"
#include "sync/listed_paths.h"
#include "sync/metadata_paths.h"
#include "sync/placing_batch.h"

namespace qm::sync {

namespace {

// The path of a release file by its place in the release's list.
struct PathAt {
    const ManifestFiles* files;
    std::string_view operator()(std::size_t index) const { return (*files)[index].path; }
};

struct Installing {
    const SyncRun& run;
    SyncPlan& plan;
    FoldedIndex<PathAt> new_paths;  // the paths of the new release, letter case folded
    ListedPaths previous_paths;     // of the previous release
    // The folders made sure of by this install, with what they held before it placed files.
    std::unordered_map<std::string, FolderNames> real_folders;
    ChangedFolders changed;
    // Per fetch-list entry, the file as it stood once placed, for verified.json: kept here
    // rather than in the cache, where each record would hold its own path and checksum.
    std::vector<FileFacts> placed;
};

std::optional<SyncError> not_placed(const Installing& in, std::size_t index, const Error& error) {
    if (access_denied(error))
        return SyncError::failed("Could not replace " + shown_path(in.plan.file(index).path) + ". Close " + in.run.job.title +
                                 " if it is running, then try again.");
    return SyncError::failed("Cannot write " + shown_disk_path(in.plan.local(index)) + ": " + error.message);
}

// Something that stands where the release needs a folder, or a folder where it needs a
// file, is cleared only when the previous release listed it; the user's own files stay.
bool listed_before(const Installing& in, const std::string& relative) {
    return in.previous_paths.contains(ascii_lower(relative));
}

// A folder where the release now has a file: the files the previous release kept in it go
// first, then the folder, if that leaves it empty. The folders above it stay: the file goes there.
void clear_folder_for_file(Installing& in, const ManifestFile& file, const std::filesystem::path& local,
                           const std::filesystem::path& relative) {
    const auto status = link_status(local);
    if (!status || status->type != FileType::Folder || !in.plan.previous) return;
    for (const auto& old : in.previous_paths.below(ascii_lower(file.path))) {
        if (in.new_paths.contains(old.lowered)) continue;
        const auto inside = safe_relative_path(in.plan.previous->files[old.index].path);
        if (inside) remove_with_empty_parents(in.plan.game, *inside, relative);
    }
    (void)remove_empty_folder(local);
}

struct Placing {
    std::optional<std::filesystem::path> start_file;
    // Per fetch-list entry: a partial file an older launcher left beside the game file may be there.
    std::vector<unsigned char> part_may_be_left;
};

// What follows a file's arrival in the game folder; `at` is its place in the fetch list.
void placed(Installing& in, const Placing& placing, std::size_t at) {
    const ManifestFile file = in.plan.file(in.plan.fetch_list[at]);
    const auto local = in.plan.local(in.plan.fetch_list[at]);
    if (placing.part_may_be_left[at]) {
        auto part = local;
        part += ".part";
        (void)remove_file(part);
    }
    if (placing.start_file && *safe_relative_path(file.path) == *placing.start_file) {
        make_runnable(local);
        in.changed.add_file(file.path);
    }
    forget(in.plan.cache, file.path);
    in.placed[at] = file_facts(local);
}

std::optional<SyncError> land(Installing& in, const Placing& placing, PlacingBatch& batch) {
    std::vector<std::size_t> landed;
    const auto failure = batch.land(landed);
    for (const std::size_t at : landed) placed(in, placing, at);
    if (failure) return not_placed(in, in.plan.fetch_list[failure->id], failure->error);
    return std::nullopt;
}

// Per fetch-list entry, whether it is the last one with its checksum: that one takes the
// staged file itself, the others copy it.
std::vector<bool> last_users(const SyncPlan& plan) {
    std::vector<bool> last(plan.fetch_list.size());
    FoldedIndex later(plan.fetch_list.size(),
                      [&plan](std::size_t at) { return std::string_view(plan.file(plan.fetch_list[at]).sha256); });
    for (std::size_t at = plan.fetch_list.size(); at-- > 0;) last[at] = later.insert(at) == at;
    return last;
}

std::optional<SyncError> place(Installing& in) {
    SyncPlan& plan = in.plan;
    const std::vector<bool> takes_staged = last_users(plan);
    Placing placing{safe_relative_path(plan.manifest.executable), std::vector<unsigned char>(plan.fetch_list.size())};
    PlacingBatch batch(plan.staging);

    for (std::size_t at = 0; at < plan.fetch_list.size(); ++at) {
        const std::size_t index = plan.fetch_list[at];
        const ManifestFile file = plan.file(index);
        const auto local = plan.local(index);
        const auto staged = staged_path(plan.staging, ascii_lower(file.sha256));
        const auto relative = *safe_relative_path(file.path);
        const auto parent = local.parent_path();

        // Files share folders: each folder is made sure of, and read, once per install.
        auto folder = in.real_folders.find(relative.parent_path().native());
        if (folder == in.real_folders.end()) {
            auto folders = make_real_folders(plan.game, relative.parent_path(),
                                             [&](const std::string& path) { return listed_before(in, path); });
            if (!folders.ok())
                return SyncError::failed("Cannot create " + shown_disk_path(parent) + ": " + folders.error().message);
            folder = in.real_folders.emplace(relative.parent_path().native(), FolderNames(parent)).first;
        }
        const FolderNames& present = folder->second;
        if (present.may_hold(local)) clear_folder_for_file(in, file, local, relative);
        // Never a file the release lists under that name.
        auto part = local;
        part += ".part";
        placing.part_may_be_left[at] = present.may_hold(part) && !in.new_paths.contains(std::string(file.path) + ".part");
        in.changed.add_file_folders(file.path);

        if (takes_staged[at]) {
            batch.add_move(staged, local, at);
        } else if (auto copied = batch.add_copy(staged, local, at, file.size); !copied.ok()) {
            return not_placed(in, index, copied.error());
        }
        if (batch.full())
            if (auto failed = land(in, placing, batch)) return failed;
    }
    return land(in, placing, batch);
}

// A file of the previous release stays only when it is the file of a new path: the same
// name, or, where the file system folds letter case, the same file under another case.
bool kept_by_new_release(const Installing& in, const ManifestFile& old) {
    const auto match = in.new_paths.find(old.path);
    if (!match) return false;
    const std::string_view now = in.plan.manifest.files[*match].path;
    if (now == old.path) return true;
    const auto old_relative = safe_relative_path(old.path);
    const auto now_relative = safe_relative_path(now);
    if (!old_relative || !now_relative) return false;
    return same_file(in.plan.game / *old_relative, in.plan.game / *now_relative);
}

void remove_dropped(Installing& in) {
    if (!in.plan.previous) return;
    for (const auto& old : in.plan.previous->files) {
        if (kept_by_new_release(in, old)) continue;
        auto relative = safe_relative_path(old.path);
        if (!relative) continue;
        remove_with_empty_parents(in.plan.game, *relative);
        in.changed.add_file_folders(relative->native());
    }
}

// By the exact path: a spelling that the release no longer names was removed as a dropped
// file, or is another name of a file that has its own entry.
void tidy_cache(Installing& in) {
    std::erase_if(in.plan.cache, [&](const auto& entry) {
        const auto now = in.new_paths.find(entry.first);
        return !now || in.plan.manifest.files[*now].path != entry.first;
    });
}

// verified.json part by part: the records of the cache, then those of the files placed now.
struct VerifiedParts {
    const Installing* in;
    VerifiedCache::const_iterator cached;
    std::size_t placed = 0;  // in the fetch list
    VerifiedText text{};

    bool operator()(std::string& out) {
        const SyncPlan& plan = in->plan;
        const std::size_t start = out.size();
        for (; cached != plan.cache.end(); ++cached) {
            if (out.size() - start >= kTextPartBytes) return true;
            text.add(out, cached->first, cached->second);
        }
        for (; placed < plan.fetch_list.size(); ++placed) {
            if (out.size() - start >= kTextPartBytes) return true;
            const FileFacts& facts = in->placed[placed];
            if (facts.kind == FileKind::Missing) continue;
            const ManifestFile file = plan.file(plan.fetch_list[placed]);
            text.add(out, file.path, facts.stamp.size, facts.stamp.modified, ascii_lower(file.sha256));
        }
        text.finish(out);
        return false;
    }
};

std::uint64_t now_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace

std::optional<SyncError> begin_installing(const SyncRun& run) {
    if (auto stop = requested_stop(run.control)) return stop;
    run.reporter.set_file("");
    run.reporter.emit_progress(Phase::Installing);
    return std::nullopt;
}

EngineResult install_and_commit(const SyncRun& run, SyncPlan& plan) {
    Installing in{run,
                  plan,
                  FoldedIndex<PathAt>(plan.manifest.files.size(), PathAt{&plan.manifest.files}),
                  {},
                  {},
                  ChangedFolders(plan.game),
                  std::vector<FileFacts>(plan.fetch_list.size())};
    for (std::size_t i = 0; i < plan.manifest.files.size(); ++i) in.new_paths.insert(i);
    if (plan.previous) in.previous_paths = ListedPaths(plan.previous->files);

    if (auto failed = place(in)) return *failed;
    remove_dropped(in);
    tidy_cache(in);
    (void)remove_tree_no_follow(plan.game, staging_below_game());

    // The records below name the new release: what the install changed reaches the disk first.
    if (auto flushed = in.changed.flush(); !flushed.ok()) return SyncError::failed(flushed.error().message);

    // Written part by part: the whole text of a large release would double what the sync holds.
    if (auto written = write_parts_atomic(manifest_file(plan.game), ManifestText(plan.manifest)); !written.ok())
        return SyncError::failed(written.error().message);
    (void)write_parts_atomic(verified_file(plan.game), VerifiedParts{&in, plan.cache.cbegin()});

    InstalledGame record{run.job.game_id, run.job.title, plan.manifest.version, plan.manifest.executable,
                         path_text(plan.game), plan.manifest.total_size, now_seconds()};
    const auto previous_version = run.app.installed_games.with([&](InstalledGames& games) {
        auto it = games.find(run.job.game_id);
        return it == games.end() ? std::optional<std::string>{} : std::optional<std::string>{it->second.version};
    });
    run.app.installed_games.with([&](InstalledGames& games) { games[run.job.game_id] = record; });
    if (auto saved = save_installed(run.app); !saved.ok()) return SyncError::failed(saved.error().message);

    OutcomeKind kind = OutcomeKind::Installed;
    if (previous_version)
        kind = *previous_version != plan.manifest.version ? OutcomeKind::Updated
               : plan.fetch_list.empty()                  ? OutcomeKind::Verified
                                                          : OutcomeKind::Repaired;
    return SyncOutcome{kind, plan.manifest.version, plan.fetch_list.size(), plan.download_total};
}

}  // namespace qm::sync
