#include "app/commands/settings_commands.h"

#include "core/json/json_writer.h"
#include "base/unicode_space.h"
#include "platform/durable_write.h"
#include "platform/path_text.h"

namespace qm {

namespace {

constexpr std::string_view kNeedFullPath = "Choose a full folder path for installs, such as /home/you/Games";

}  // namespace

Settings get_settings(AppState& state) { return state.settings.copy(); }

Result<Settings> save_settings(AppState& state, Settings requested) {
    const std::string folder(trim_unicode_space(requested.install_dir));
    if (folder.empty() || folder.front() != '/') return make_error(std::string(kNeedFullPath));

    auto created = create_folders(folder);
    if (!created.ok()) return make_error("Cannot use " + shown_disk_path(folder) + ": " + created.error().message);

    // The server the launcher runs against stays, whatever the page sent.
    Settings saved{state.settings.copy().server_url, folder, requested.auto_update};

    // The file is written first and memory changed only when that worked, so a failed save
    // leaves the launcher running on the settings that are on disk.
    QM_TRY_VOID(create_folders(state.data_dir));
    QM_TRY(auto lock, FolderWriteLock::acquire(state.data_dir));
    QM_TRY_VOID(json::write_json_locked(lock, state.data_dir / "settings.json", to_json(saved)));
    state.settings.with([&](Settings& current) { current = saved; });
    return saved;
}

}  // namespace qm
