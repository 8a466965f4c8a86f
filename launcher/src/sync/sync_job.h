#pragma once

#include <optional>
#include <string>

namespace qm::sync {

// What the engine is told about one sync.
struct SyncJob {
    std::string game_id;
    std::string title;                 // shown in the user's sentences
    std::optional<std::string> token;  // absent when the user is not signed in
    bool verify = false;               // hash every file, trusting no earlier check

    bool operator==(const SyncJob&) const = default;
};

}  // namespace qm::sync
