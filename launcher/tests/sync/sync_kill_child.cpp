// One sync in a process of its own, for the kill test: the test kills it at a random moment.
//   sync_kill_child <data dir> <install dir> <server> <authority pem> <game id>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/app_state.h"
#include "core/http/client_config.h"
#include "core/state_files.h"
#include "sync/sync_game.h"

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    qm::AppState app;
    app.data_dir = argv[1];
    app.settings.with([&](qm::Settings& s) {
        s.install_dir = argv[2];
        s.server_url = argv[3];
    });
    auto installed = qm::load_installed_file(app.data_dir);
    app.installed_games.with([&](qm::InstalledGames& games) { games = installed.games; });
    std::ifstream pem_file(argv[4]);
    std::ostringstream pem;
    pem << pem_file.rdbuf();
    auto config = qm::http::launcher_client_config();
    config.root_certificates = pem.str();
    auto client = qm::http::HttpClient::create(std::move(config));
    if (!client.ok()) return 3;
    app.http_client.emplace(std::move(client).value());

    const qm::sync::SyncJob job{argv[5], "Kill Test", "token-1", false};
    qm::SyncControl control;
    qm::sync::ProgressReporter reporter(job.game_id, [](qm::sync::SyncProgress) {});
    const qm::sync::SyncEnvironment env;
    auto result = qm::sync::sync_game(app, job, control, reporter, env);
    return std::holds_alternative<qm::sync::SyncOutcome>(result) ? 0 : 1;
}
