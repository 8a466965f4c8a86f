/*
 * Hands out the settings held in memory, and checks, stores and publishes new ones. save_settings
 * trims the install folder, checks and creates it, then writes the record to the data folder and
 * updates memory last. The trimming compares UTF-8 bytes with a table of white-space characters.
 */
#include "lib/commands/settings_commands.h"

#include <array>
#include <cstdint>

#include "lib/build_settings.h"
#include "lib/json/json_file.h"
#include "platform/path_text.h"

namespace qm {

namespace {

// The characters with the Unicode White_Space property, as UTF-8.
constexpr std::array<std::string_view, 25> kUnicodeSpace = {
    "\x09", "\x0A", "\x0B", "\x0C", "\x0D", "\x20", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

// Gives the byte length of the white-space character at the start, 2 for a no-break space, or 0
// for none or empty text. The 0 is what ends the loop in trim_unicode_space.
size_t space_prefix(std::string_view text) {
    for (auto space : kUnicodeSpace)
        if (text.starts_with(space)) return space.size();
    return 0;
}

size_t space_suffix(std::string_view text) {
    for (auto space : kUnicodeSpace)
        if (text.ends_with(space)) return space.size();
    return 0;
}

constexpr std::string_view kNeedFullPath = "Choose a full folder path for installs, such as /home/you/Games";

}  // namespace

std::string trim_unicode_space(std::string_view text) {
    while (size_t n = space_prefix(text)) text.remove_prefix(n);
    while (size_t n = space_suffix(text)) text.remove_suffix(n);
    return std::string(text);
}

Settings get_settings(AppState& state) { return state.settings.copy(); }

Result<Settings> save_settings(AppState& state, Settings requested) {
    const std::string folder = trim_unicode_space(requested.install_dir);
    // The empty test must come first, since front() on an empty string is undefined.
    if (folder.empty() || folder.front() != '/') return make_error(std::string(kNeedFullPath));

    auto created = json::create_folders(folder);
    if (!created.ok()) return make_error("Cannot use " + lossy_utf8(folder) + ": " + created.error().message);

    // The requested server address is dropped in favour of the built-in one, and the folder is
    // stored trimmed.
    Settings saved{std::string(kBuiltInServerUrl), folder, requested.auto_update};

    // The file is written first and memory changed only when that worked, so a failed save
    // leaves the launcher running on the settings that are on disk.
    QM_TRY_VOID(json::create_folders(state.data_dir));
    // Held until return, so that two saves at once cannot leave the file with one's settings and
    // memory with the other's.
    QM_TRY(auto lock, json::FolderWriteLock::acquire(state.data_dir));
    QM_TRY_VOID(json::write_json_locked(lock, state.data_dir / "settings.json", to_json(saved)));
    state.settings.with([&](Settings& current) { current = saved; });
    return saved;
}

}  // namespace qm
