#include "lib/run.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "assets/embedded_assets.h"
#include "lib/build_context.h"
#include "lib/dispatch_command.h"
#include "lib/setup_app.h"
#include "shell/shell.h"

namespace qm {

namespace {

[[noreturn]] void die(const std::string& report) {
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    std::exit(101);
}

}  // namespace

void run() {
    shell::Builder builder;
    builder.plugin(shell::dialog_plugin())
        .plugin(shell::updater_plugin())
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
