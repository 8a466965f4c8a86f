// The names in a folder, read in one pass.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace qm {

// Calls `each` with every name in the folder, "." and ".." left out, in no set order. False,
// with no call, when the folder cannot be opened; a failure later ends the names early.
bool list_folder(const std::filesystem::path& folder, const std::function<void(std::string_view name)>& each);

}  // namespace qm
