// Giving a file a new name and taking names away. A link is itself the file named: it is
// moved or removed, never what it leads to. The error is the system's text.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace qm {

// Gives the file `from` the name `to`, replacing a file of that name in one step: there is
// no moment without a file at `to`.
Result<void> move_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file (never a folder).
Result<void> remove_file(const std::filesystem::path& file);

// Removes a folder that is empty; one that is not stays, with its error.
Result<void> remove_empty_folder(const std::filesystem::path& folder);

}  // namespace qm
