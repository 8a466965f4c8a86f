// Drives the real sync engine for the sync benchmarks, and makes their data.
//   bench_sync make ROOT GAME COUNTxSIZE...   files under ROOT/files/GAME/1.0/ and the manifest at
//                                             ROOT/api/games/GAME/manifest, as a static server needs them
//   bench_sync sync DATA INSTALL SERVER GAME [verify]
//   bench_sync idle DATA INSTALL SERVER       everything a sync sets up, without the sync
// sync and idle print one line of key=value pairs: seconds, peak_kb (VmHWM), result.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/http/client_config.h"
#include "core/state_files.h"
#include "base/sha256.h"
#include "sync/sync_game.h"

namespace {

namespace fs = std::filesystem;

long peak_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Incompressible bytes, different for every file, fast enough not to dominate the set-up.
int make(const fs::path& root, const std::string& game, int argc, char** argv) {
    const fs::path files = root / "files" / game / "1.0";
    std::string list;
    std::uint64_t total = 0;
    std::vector<std::uint64_t> block(1 << 17);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    std::string first;
    for (int g = 0; g < argc; ++g) {
        const std::string spec = argv[g];
        const auto cross = spec.find('x');
        if (cross == std::string::npos) return 2;
        const long count = std::stol(spec.substr(0, cross));
        const std::uint64_t size = std::stoull(spec.substr(cross + 1));
        fs::create_directories(files / "data" / ("g" + std::to_string(g)));
        for (long i = 0; i < count; ++i) {
            const std::string path = "data/g" + std::to_string(g) + "/" + std::to_string(i) + ".bin";
            if (first.empty()) first = path;
            std::FILE* out = std::fopen((files / path).c_str(), "wb");
            if (!out) return 1;
            qm::Sha256 sha;
            for (std::uint64_t left = size; left > 0;) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size() * 8));
                // Only the words this file needs: a set of many small files is made quickly.
                for (std::size_t w = 0; w < (n + 7) / 8; ++w) {
                    x ^= x << 13;
                    x ^= x >> 7;
                    x ^= x << 17;
                    block[w] = x;
                }
                sha.update(block.data(), n);
                if (std::fwrite(block.data(), 1, n, out) != n) return 1;
                left -= n;
            }
            if (std::fclose(out) != 0) return 1;
            if (!list.empty()) list += ",";
            list += "{\"path\":\"" + path + "\",\"size\":" + std::to_string(size) + ",\"sha256\":\"" +
                    sha.hex_digest() + "\"}";
            total += size;
        }
    }
    fs::create_directories(root / "api" / "games" / game);
    std::ofstream(root / "api" / "games" / game / "manifest")
        << "{\"gameId\":\"" << game << "\",\"version\":\"1.0\",\"executable\":\"" << first
        << "\",\"totalSize\":" << total << ",\"files\":[" << list << "]}";
    std::printf("files=%s bytes=%llu\n", files.c_str(), static_cast<unsigned long long>(total));
    return 0;
}

int run(bool idle, char** argv, bool verify) {
    qm::AppState app;
    app.data_dir = argv[0];
    app.settings.with([&](qm::Settings& s) {
        s.install_dir = argv[1];
        s.server_url = argv[2];
    });
    auto installed = qm::load_installed_file(app.data_dir);
    app.installed_games.with([&](qm::InstalledGames& games) { games = installed.games; });
    auto client = qm::http::HttpClient::create(qm::http::launcher_client_config());
    if (!client.ok()) return 3;
    app.http_client.emplace(std::move(client).value());

    std::string result = "idle";
    const auto start = std::chrono::steady_clock::now();
    if (!idle) {
        const qm::sync::SyncJob job{argv[3], "Bench", "token-1", verify};
        qm::SyncControl control;
        qm::sync::ProgressReporter reporter(job.game_id, [](qm::sync::SyncProgress) {});
        const qm::sync::SyncEnvironment env;
        auto outcome = qm::sync::sync_game(app, job, control, reporter, env);
        if (const auto* error = std::get_if<qm::sync::SyncError>(&outcome))
            result = "error:" + (error->sentence.empty() ? std::to_string(static_cast<int>(error->kind)) : error->sentence);
        else
            result = "done";
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // The result last: it may hold spaces.
    std::printf("seconds=%.6f peak_kb=%ld result='%s'\n", seconds.count(), peak_kb(), result.c_str());
    return result == "done" || idle ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc >= 5) return make(argv[2], argv[3], argc - 4, argv + 4);
    if (mode == "sync" && (argc == 6 || (argc == 7 && std::string(argv[6]) == "verify")))
        return run(false, argv + 2, argc == 7);
    if (mode == "idle" && argc == 5) return run(true, argv + 2, false);
    std::fprintf(stderr,
                 "usage: %s make ROOT GAME COUNTxSIZE... | sync DATA INSTALL SERVER GAME [verify] | idle DATA INSTALL "
                 "SERVER\n",
                 argv[0]);
    return 2;
}
