#pragma once

#include <string>
#include <utility>

namespace qm::sync {

// How a sync ends without success.
struct SyncError {
    enum class Kind {
        Paused,     // a pause was requested and the engine stopped
        Cancelled,  // a cancel was requested and the engine stopped
        SignedOut,  // no token, or the server refused it
        NotOwned,   // the server said the account does not own the game
        Failed,     // anything else; `sentence` is what the user reads
    };

    Kind kind = Kind::Failed;
    std::string sentence;  // Failed only: one finished English sentence

    static SyncError paused() { return {Kind::Paused, {}}; }
    static SyncError cancelled() { return {Kind::Cancelled, {}}; }
    static SyncError signed_out() { return {Kind::SignedOut, {}}; }
    static SyncError not_owned() { return {Kind::NotOwned, {}}; }
    static SyncError failed(std::string sentence) { return {Kind::Failed, std::move(sentence)}; }

    bool operator==(const SyncError&) const = default;
};

}  // namespace qm::sync
