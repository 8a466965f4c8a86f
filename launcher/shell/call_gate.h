// The one place that decides whether a call from the page is served and by whom. Every call
// passes here before any handler sees it.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/ipc_key.h"
#include "shell/shell.h"

namespace qm::shell {

class CallGate {
public:
    // Returns false, leaving the responder untouched, when it has no command of that name.
    using CommandRoute = std::function<bool(const std::string& name, nlohmann::json args, Responder& responder)>;
    // Returns false, leaving the responder untouched, when its group does not offer the operation.
    using OperationRoute =
        std::function<bool(std::string_view operation, const nlohmann::json& args, Responder& responder)>;

    CallGate(IpcKey key, std::set<std::string> granted, CommandRoute commands,
             std::map<std::string, OperationRoute, std::less<>> groups);

    // page_uri: the address of the page that posted the message; only the top frame of the
    // app origin has the script that knows the key. message: the posted {key, name, args}.
    void route(std::string_view page_uri, const nlohmann::json& message, Responder responder) const;

private:
    IpcKey key_;
    std::set<std::string> granted_;  // "group:operation" granted to the calling window
    CommandRoute commands_;
    std::map<std::string, OperationRoute, std::less<>> groups_;
};

}  // namespace qm::shell
