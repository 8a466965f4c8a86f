// Deleting a folder with everything in it without ever following a link: a link inside is
// removed as a link and what it leads to stays. The walk works relative to open folder
// handles, so a folder swapped for a link while the delete runs is not followed either.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace qm {

// The error is the operating system's text for the first failure; what was deleted before
// it stays deleted. The folder's parent may be reached through links; the folder itself is
// never followed (a link there is removed as a link).
Result<void> remove_tree_no_follow(const std::filesystem::path& folder);

// The same, with `last`, a name directly inside the folder, removed after everything else, so
// that a delete cut short leaves it for the next try.
Result<void> remove_tree_no_follow_last(const std::filesystem::path& folder, const std::string& last);

// The same for `base` joined with `relative`: base may be reached through links, but no
// folder on the way below it is followed: a link or file there ends the delete, with
// "Not a directory", before anything is deleted.
Result<void> remove_tree_no_follow(const std::filesystem::path& base, const std::filesystem::path& relative);

}  // namespace qm
