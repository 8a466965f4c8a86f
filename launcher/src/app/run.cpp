/*
 * Starts the launcher: it settles the server addresses, gives the shell builder its plugins, setup
 * hook and command handler, points the configuration at the same addresses, then builds the app
 * and runs it. A step that reports an error ends the process through die, with the message on
 * stderr and exit code 101.
 */
#include "app/run.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/build_config.h"
#include "app/dispatch_command.h"
#include "app/setup_app.h"
#include "app/update_fetch.h"
#include "assets/embedded_assets.h"
#include "core/http/http_client.h"
#include "shell/shell.h"
#include "shell/updater/updater_plugin.h"

namespace qm {

namespace {

[[noreturn]] void die(const std::string& report) {
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    std::exit(101);
}

shell::UpdateFetch update_fetch() {
    return [](const std::string& url,
              std::optional<std::chrono::milliseconds> timeout) -> Result<std::unique_ptr<shell::UpdateDownload>> {
        // Created on the first fetch and shared by later ones. A failed creation is kept as well,
        // so later fetches return the same error without trying again.
        static const auto client = http::HttpClient::create(http::launcher_client_config());
        if (!client) return client.error();
        return open_update_download(*client, url, timeout);
    };
}

}  // namespace

void run(const BuildAdditions& additions) {
    auto addresses = server_addresses(additions.addresses);
    if (!addresses.ok()) die(addresses.error().message);

    shell::Builder builder;
    builder.plugin(shell::dialog_plugin())
        .plugin(shell::updater_plugin(update_fetch()))
        .plugin(shell::process_plugin())
        .setup([server = addresses->api_server](shell::AppHandle& app) { return setup_app(app, server); })
        .invoke_handler(dispatch_command);

    auto config = build_config_on_own_thread(embedded_asset_table());
    if (!config.ok()) die(config.error().message);
    if (auto pointed = point_config_at(config.value(), addresses.value()); !pointed.ok())
        die("failed to build the generated configuration: " + pointed.error().message);
    // Called after the addresses are in place, so the additions see the final servers and may
    // still change the configuration.
    if (additions.extend_shell) additions.extend_shell(builder, config.value());

    auto app = builder.build(std::move(config).value());
    if (!app.ok()) die("error while running Quillmarsh Launcher: " + app.error().message);
    app.value().run();
}

}  // namespace qm
