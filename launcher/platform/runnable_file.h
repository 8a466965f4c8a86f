// What a file needs to be started as a program.
#pragma once

#include <filesystem>

namespace qm {

// Gives the file the execute bits that its read bits allow (read for the owner: execute for
// the owner, and so on). Best effort; a link, a folder or a missing file is left as it is.
void make_runnable(const std::filesystem::path& file);

}  // namespace qm
