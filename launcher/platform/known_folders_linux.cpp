/*
 * Resolves each folder from its environment variable first and falls back on the home folder,
 * which comes from HOME or else the password database. Nothing is created or checked for existence
 * here.
 */
#include "platform/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {

namespace {

// XDG Base Directory Specification: a relative path in these variables is invalid and ignored.
std::optional<std::filesystem::path> absolute_from_env(const char* name) {
    const char* value = std::getenv(name);
    // The first-character test also turns away an empty value, which thus counts as unset.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

Result<std::filesystem::path> under_home(const char* xdg_variable, const char* fallback) {
    if (auto path = absolute_from_env(xdg_variable)) return *path;
    QM_TRY(auto home, home_dir());
    // With HOME=/home/u and no XDG_CACHE_HOME, this gives /home/u/.cache.
    return home / fallback;
}

}  // namespace

Result<std::filesystem::path> home_dir() {
    if (auto home = absolute_from_env("HOME")) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null `found` when the user has no entry, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return std::filesystem::path(found->pw_dir);
    return make_error("Cannot find the home folder: HOME is not set");
}

Result<std::filesystem::path> data_dir() { return under_home("XDG_DATA_HOME", ".local/share"); }

Result<std::filesystem::path> cache_dir() { return under_home("XDG_CACHE_HOME", ".cache"); }

}  // namespace qm::platform
