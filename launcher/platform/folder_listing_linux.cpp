/*
 * Streams a folder's names straight from readdir to the callback, collecting nothing.
 */
#include "platform/folder_listing.h"

#include <dirent.h>

#include <cstring>

namespace qm {

bool list_folder(const std::filesystem::path& folder, const std::function<void(std::string_view name)>& each) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return false;
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        // The name lies in readdir's own entry, which the next read may overwrite: a callback must
        // copy what it keeps.
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) each(name);
    }
    ::closedir(listing);
    return true;
}

}  // namespace qm
