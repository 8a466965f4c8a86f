/*
 * Turns the embedded shell configuration and the asset table into the Config the launcher runs
 * under, varying it by build kind. The work can be done directly or on a thread with a larger
 * stack, where a Handoff on the waiting thread's stack carries the table in and the result out.
 */
#include "app/build_config.h"

#include <pthread.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "assets/embedded_config.h"
#include "assets/embedded_icon.h"

namespace qm {

namespace {

constexpr size_t kConfigThreadStack = 8 * 1024 * 1024;

// The stand-in studio answers on loopback under this name, and its certificate names it.
constexpr std::string_view kStandInHost = "localhost";

// The config is optional because there is no result to hold until the thread has run.
struct Handoff {
    shell::AssetTable assets;
    std::optional<Result<shell::Config>> config;
};

void* build_on_thread(void* raw) {
    auto* handoff = static_cast<Handoff*>(raw);
    handoff->config.emplace(build_config(std::move(handoff->assets)));
    return nullptr;
}

}  // namespace

BuildKind this_build() {
#ifdef QM_RELEASE_BUILD
    return BuildKind::Release;
#else
    return BuildKind::Local;
#endif
}

Result<shell::Config> build_config(shell::AssetTable assets, BuildKind kind) {
    auto dev_sources = kind == BuildKind::Release ? shell::DevSources::Drop : shell::DevSources::Keep;
    auto config = shell::parse_config(embedded_shell_config(), std::move(assets), dev_sources);
    if (!config.ok())
        return make_error("failed to build the generated configuration: " + config.error().message);
    if (kind == BuildKind::Local)
        config->trusted_certificates.push_back({std::string(kStandInHost), std::string(stand_in_server_certificate())});
    // Without a readable icon the window simply has none.
    config->default_icon = shell::decode_png_icon(embedded_window_icon_png());
    return config;
}

Result<shell::Config> build_config_on_own_thread(shell::AssetTable assets) {
    Handoff handoff{std::move(assets), std::nullopt};

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    int rc = pthread_attr_setstacksize(&attr, kConfigThreadStack);
    pthread_t thread{};
    // The pthread calls return their error number instead of setting errno, which is why rc itself
    // goes to strerror below.
    if (rc == 0) rc = pthread_create(&thread, &attr, build_on_thread, &handoff);
    pthread_attr_destroy(&attr);
    if (rc != 0)
        return make_error(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));

    // The join must come before the result is read and before handoff leaves scope, as the thread
    // works directly on it.
    pthread_join(thread, nullptr);
    return std::move(*handoff.config);
}

}  // namespace qm
