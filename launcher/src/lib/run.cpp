/*
 * Puts the desktop shell together and runs it. The plugins, the setup step and the command handler
 * are registered on a builder, and the app is built from it and a context made from the embedded
 * assets. The updater plugin reaches the network through a function that wraps each response of
 * the launcher's HTTP client. If the context or the app cannot be made, the process ends with a
 * message on stderr.
 */
#include "lib/run.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "assets/embedded_assets.h"
#include "lib/build_context.h"
#include "lib/dispatch_command.h"
#include "lib/http/http_client.h"
#include "lib/setup_app.h"
#include "shell/shell.h"
#include "shell/updater_plugin.h"

namespace qm {

namespace {

[[noreturn]] void die(const std::string& report) {
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    std::exit(101);
}

// The updater's feed and download go through the launcher's own HTTP client, which keeps
// redirects on https; the shell defines what it needs because it may not include launcher code.
class HttpUpdateDownload final : public shell::UpdateDownload {
public:
    explicit HttpUpdateDownload(http::Response response) : response_(std::move(response)) {}
    int status() const override { return response_.status(); }
    std::optional<std::uint64_t> content_length() const override {
        auto text = response_.header("Content-Length");
        std::uint64_t length = 0;
        if (!text || text->empty()) return std::nullopt;
        // The whole header must be one number: "1024" gives 1024, while "1024x" stops short of the
        // end and a value beyond 64 bits sets an error. Both give no length.
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
        if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
        return length;
    }
    Result<std::string> read_some() override { return response_.read_some(); }

private:
    http::Response response_;
};

shell::UpdateFetch update_fetch() {
    return [](const std::string& url,
              std::optional<std::chrono::milliseconds> timeout) -> Result<std::unique_ptr<shell::UpdateDownload>> {
        // Made at the first fetch and shared by later ones; C++ makes this initialisation safe
        // against two threads arriving at once.
        static const auto client = http::HttpClient::create(http::launcher_client_config());
        if (!client) return client.error();
        QM_TRY(auto response, client->send({.url = url, .timeout = timeout}));
        return std::unique_ptr<shell::UpdateDownload>(std::make_unique<HttpUpdateDownload>(std::move(response)));
    };
}

}  // namespace

void run() {
    shell::Builder builder;
    builder.plugin(shell::dialog_plugin())
        .plugin(shell::updater_plugin(update_fetch()))
        .plugin(shell::process_plugin())
        .setup(setup_app)
        .invoke_handler(dispatch_command);

    auto context = build_context_on_own_thread(embedded_asset_table());
    if (!context.ok()) die(context.error().message);

    auto app = builder.build(std::move(context).value());
    if (!app.ok()) die("error while running Quillmarsh Launcher: " + app.error().message);
    app.value().run();
}

}  // namespace qm
