// Starting another program without waiting for it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace qm::platform {

struct SpawnRequest {
    // An absolute path, or a bare name looked up in PATH.
    std::filesystem::path program;
    // The arguments after the program's own name; no shell reads them.
    std::vector<std::string> arguments;
    // Empty: the launcher's current folder.
    std::filesystem::path working_dir;
    // Added to the launcher's environment, replacing a variable of the same name.
    std::vector<std::pair<std::string, std::string>> extra_environment;
};

// Returns once the program runs, or with the reason it could not start (the operating
// system's text alone; callers say what they were starting). The program is not
// waited for, is not the launcher's child and so never becomes its zombie, and outlives it.
Result<void> spawn_detached(const SpawnRequest& request);

}  // namespace qm::platform
