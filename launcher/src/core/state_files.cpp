/*
 * Loads settings.json and installed.json from the data folder and saves the latter. Both loads go
 * through read_text_file and sort the result into absent, valid, or present but unusable.
 * save_installed relies on the same load to decide whether a damaged file must be moved aside
 * first, and holds the folder's write lock from that check to the end of the write.
 */
#include "core/state_files.h"

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <system_error>

#include "core/json/json_writer.h"
#include "platform/durable_write.h"
#include "platform/file_status.h"
#include "platform/open_file.h"
#include "platform/path_text.h"
#include "platform/unique_fd.h"

namespace qm {

namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kInstalledFile = "installed.json";

// Moves an unreadable installed.json aside (installed.unreadable-<unix seconds>.json) unless
// it has become readable meanwhile, e.g. written by another launcher process.
Result<void> keep_unreadable_aside(const std::filesystem::path& data_dir) {
    const auto file = data_dir / kInstalledFile;
    // Runs with the folder's write lock held, so this second load shows what the save would
    // replace. If the file is now missing or valid, nothing is moved.
    if (load_installed_file(data_dir).load != FileLoad::Unreadable) return {};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const auto aside = data_dir / ("installed.unreadable-" + std::to_string(seconds) + ".json");
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return make_error(ec.message());
    return {};
}

}  // namespace

Result<std::optional<std::string>> read_text_file(const std::filesystem::path& path, std::size_t limit) {
    QM_TRY_VOID(refuse_nul(path));
    auto opened = open_for_reading(path);
    if (!opened.ok()) {
        // Only a missing file counts as no file; a denied permission, for instance, is an error,
        // which the loaders report as Unreadable.
        if (opened.error().code == std::errc::no_such_file_or_directory) return std::optional<std::string>{};
        return make_error(opened.error().message);
    }
    const UniqueFd file = std::move(opened).value();
    const auto too_long = [&] { return make_error("the file is longer than " + std::to_string(limit) + " bytes"); };
    // Read straight into the string, sized by the file's length; a file that grows meanwhile
    // is read to its end all the same, up to the limit.
    const auto status = file_status(file);
    // A failed status call or a stated size of 0 says nothing about the length, so the buffer then
    // starts at 16384 bytes or less and grows.
    const bool stated = status.ok() && status->size > 0;
    if (stated && status->size > limit) return too_long();
    // The spare byte leaves room for the read that finds the end: 100 stated bytes give a buffer
    // of 101, which need not grow.
    std::string text(stated ? static_cast<std::size_t>(status->size) + 1 : std::min<std::size_t>(16384, limit + 1), '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == text.size()) {
            // With a limit of 100 the buffer stops at 101 bytes. Filling it proves the file too
            // long, while a file of exactly 100 still reaches its end.
            if (size > limit) return too_long();
            text.resize(std::min(text.size() * 2, limit + 1));
        }
        QM_TRY(const std::size_t got, read_some(file.get(), text.data() + size, text.size() - size));
        if (got == 0) break;
        size += got;
    }
    text.resize(size);
    return std::optional<std::string>{std::move(text)};
}

LoadedSettings load_settings_file(const std::filesystem::path& data_dir) {
    auto text = read_text_file(data_dir / kSettingsFile, kStateFileLimit);
    if (text.ok() && !text.value()) return {};
    if (!text.ok()) return {Settings{}, FileLoad::Unreadable};
    auto settings = parse_settings(**text);
    if (!settings.ok()) return {Settings{}, FileLoad::Unreadable};
    return {std::move(settings).value(), FileLoad::Read};
}

LoadedInstalled load_installed_file(const std::filesystem::path& data_dir) {
    auto text = read_text_file(data_dir / kInstalledFile, kStateFileLimit);
    if (text.ok() && !text.value()) return {};
    if (!text.ok()) return {InstalledGames{}, FileLoad::Unreadable};
    auto games = parse_installed_games(**text);
    if (!games.ok()) return {InstalledGames{}, FileLoad::Unreadable};
    return {std::move(games).value(), FileLoad::Read};
}

Result<void> save_installed(AppState& state) {
    QM_TRY_VOID(create_folders(state.data_dir));
    QM_TRY(auto lock, FolderWriteLock::acquire(state.data_dir));
    if (state.installed_file_unreadable.load()) {
        QM_TRY_VOID(keep_unreadable_aside(state.data_dir));
        // Cleared only once the move has succeeded; a failure returns above, so the next save
        // tries again before it replaces the file.
        state.installed_file_unreadable = false;
    }
    const auto games = state.installed_games.copy();
    return json::write_json_locked(lock, state.data_dir / kInstalledFile, to_json(games));
}

}  // namespace qm
