// Drives the engine's installing step on a game folder made here, with no server: the
// downloads are already staged, so the figure is the placing, the removing and the commit.
//   bench_install folders WORK COUNT   the previous release kept one file in each of COUNT
//                                      folders; the new one has a file in place of each folder
//   bench_install copies WORK COUNT    COUNT release paths share one checksum
//   bench_install deep WORK COUNT DEPTH  COUNT files, each DEPTH folders deep: a chain of
//                                      folders they share, then one folder of each file's own
// Prints one line of key=value pairs: seconds (wall), cpu_seconds (user and system), result.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/app_state.h"
#include "platform/remove_tree.h"
#include "sync/install.h"
#include "sync/sync_plan.h"
#include "sync/sync_run.h"
#include "sync/metadata_paths.h"

namespace {

namespace fs = std::filesystem;
using qm::sync::ManifestFile;

double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string checksum(std::uint64_t n) {
    char text[65];
    std::snprintf(text, sizeof text, "%064llx", static_cast<unsigned long long>(n));
    return text;
}

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

int run(const std::string& kind, const fs::path& work, long count, long depth) {
    (void)qm::remove_tree_no_follow(work);
    qm::AppState app;
    app.data_dir = work / "data";
    fs::create_directories(app.data_dir);
    app.settings.with([&](qm::Settings& s) { s.install_dir = (work / "install").string(); });
    const qm::sync::SyncJob job{"bench-install", "Bench", "token-1", false};
    qm::SyncControl control;
    qm::sync::ProgressReporter reporter(job.game_id, [](qm::sync::SyncProgress) {});
    const qm::sync::SyncEnvironment env;
    const qm::sync::SyncRun run{app, job, control, reporter, env};
    qm::sync::SyncPlan plan;
    plan.game = work / "install" / job.game_id;
    plan.staging = qm::sync::staging_folder(plan.game);
    fs::create_directories(plan.staging);
    plan.manifest = {job.game_id, "2.0", "run", 0, {}};

    const std::string bytes = "0123456789abcdef";
    if (kind == "folders") {
        plan.previous = qm::sync::Manifest{job.game_id, "1.0", "run", 0, {}};
        for (long i = 0; i < count; ++i) {
            const std::string folder = "d" + std::to_string(i);
            plan.previous->files.push_back(ManifestFile{folder + "/f", bytes.size(), checksum(2 * i)});
            write(plan.game / folder / "f", bytes);
            const std::string sum = checksum(2 * i + 1);
            const ManifestFile now{folder, bytes.size(), sum};
            write(qm::sync::staged_path(plan.staging, sum), bytes);
            plan.fetch_list.push_back(plan.manifest.files.size());
            plan.manifest.files.push_back(now);
        }
    } else if (kind == "copies") {
        write(qm::sync::staged_path(plan.staging, checksum(1)), bytes);
        for (long i = 0; i < count; ++i) {
            plan.fetch_list.push_back(plan.manifest.files.size());
            plan.manifest.files.push_back({"c" + std::to_string(i % 100) + "/" + std::to_string(i), bytes.size(), checksum(1)});
        }
    } else if (kind == "deep" && depth >= 1) {
        std::string chain;
        for (long level = 1; level < depth; ++level) chain += "d/";
        for (long i = 0; i < count; ++i) {
            const std::string path = chain + std::to_string(i) + "/f";
            const std::string sum = checksum(i);
            const ManifestFile now{path, bytes.size(), sum};
            write(qm::sync::staged_path(plan.staging, sum), bytes);
            plan.fetch_list.push_back(plan.manifest.files.size());
            plan.manifest.files.push_back(now);
        }
    } else {
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    const auto outcome = qm::sync::install_and_commit(run, plan);
    const double cpu = cpu_seconds() - cpu_start;
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const auto* error = std::get_if<qm::sync::SyncError>(&outcome);
    std::printf("seconds=%.6f cpu_seconds=%.6f result='%s'\n", seconds.count(), cpu,
                error ? error->sentence.c_str() : "done");
    // Deeper than a path-walking delete can go with one descriptor a level.
    (void)qm::remove_tree_no_follow(work);
    return error ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) return run(argv[1], argv[2], std::stol(argv[3]), 0);
    if (argc == 5) return run(argv[1], argv[2], std::stol(argv[3]), std::stol(argv[4]));
    std::fprintf(stderr, "usage: %s folders|copies WORK COUNT, or %s deep WORK COUNT DEPTH\n", argv[0], argv[0]);
    return 2;
}
