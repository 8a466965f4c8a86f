/*
 * Builds the application state from the data folder and registers it with the shell.
 * load_app_state runs the steps that can fail on local values and creates the AppState only
 * afterwards, so an error never leaves a partly filled state behind.
 */
#include "app/setup_app.h"

#include "app/build_settings.h"
#include "core/state_files.h"
#include "platform/durable_write.h"
#include "platform/path_text.h"

namespace qm {

Result<std::shared_ptr<AppState>> load_app_state(const std::filesystem::path& data_dir,
                                                 const std::function<Result<std::filesystem::path>()>& home_dir,
                                                 std::string server_url) {
    QM_TRY_VOID(create_folders(data_dir));

    auto settings = load_settings_file(data_dir).settings;
    settings.server_url = std::move(server_url);
    if (settings.install_dir.empty()) {
        QM_TRY(auto home, home_dir());
        settings.install_dir = path_text(home / std::string(kDefaultInstallFolderName));
    }

    QM_TRY(auto client, http::HttpClient::create(http::launcher_client_config()));
    auto installed = load_installed_file(data_dir);

    auto state = std::make_shared<AppState>();
    state->data_dir = data_dir;
    // Commands dereference this optional without checking it, so it must be filled before the
    // state is shared.
    state->http_client.emplace(std::move(client));
    state->settings.with([&](Settings& s) { s = std::move(settings); });
    state->installed_games.with([&](InstalledGames& games) { games = std::move(installed.games); });
    state->installed_file_unreadable = installed.load == FileLoad::Unreadable;
    return state;
}

Result<void> setup_app(shell::AppHandle& app, const std::string& server_url) {
    QM_TRY(auto data_dir, app.app_data_dir());
    // Capturing app by reference works because load_app_state calls the lambda before it returns
    // and does not keep it.
    QM_TRY(auto state, load_app_state(data_dir, [&] { return app.home_dir(); }, server_url));
    app.manage(std::move(state));
    return {};
}

}  // namespace qm
