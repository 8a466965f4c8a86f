/*
 * Passes a call from the page to its handler only after checking, in this order, the page's
 * address, the message, the key, the name and the arguments. A name without a colon is an
 * application command; any other is a shell operation, which must also be granted. A route that
 * returns false has left the responder untouched, so the gate rejects the call itself.
 */
#include "shell/call_gate.h"

#include <utility>

#include "shell/app_origin.h"

namespace qm::shell {

CallGate::CallGate(IpcKey key, std::set<std::string> granted, CommandRoute commands,
                   std::map<std::string, OperationRoute, std::less<>> groups)
    : key_(std::move(key)), granted_(std::move(granted)), commands_(std::move(commands)), groups_(std::move(groups)) {}

void CallGate::route(std::string_view page_uri, const nlohmann::json& message, Responder responder) const {
    if (!is_app_origin(page_uri)) return responder.reject("IPC call refused: the page is not the launcher's own");
    if (!message.is_object()) return responder.reject("IPC call refused: malformed message");
    auto key = message.find("key");
    if (key == message.end() || !key->is_string() || !key_.matches(key->get_ref<const std::string&>()))
        return responder.reject("IPC call refused: invalid key");
    auto name_field = message.find("name");
    if (name_field == message.end() || !name_field->is_string() || name_field->get_ref<const std::string&>().empty())
        return responder.reject("IPC call refused: the call has no name");
    const std::string& name = name_field->get_ref<const std::string&>();
    // Missing or null arguments become {}, so handlers always receive an object.
    nlohmann::json args = nlohmann::json::object();
    if (auto given = message.find("args"); given != message.end() && !given->is_null()) {
        if (!given->is_object()) return responder.reject("Arguments of " + name + " must be an object");
        args = *given;
    }

    auto colon = name.find(':');
    if (colon == std::string::npos) {
        if (!commands_(name, std::move(args), responder)) responder.reject("Command " + name + " not found");
        return;
    }
    if (!granted_.contains(name)) return responder.reject("Shell operation " + name + " is not allowed");
    // The grant covers the full name; "window:close" is then split into the group "window" and the
    // operation "close" for its handler.
    auto group = groups_.find(std::string_view(name).substr(0, colon));
    if (group == groups_.end() || !group->second(std::string_view(name).substr(colon + 1), args, responder))
        responder.reject("Shell operation " + name + " is not available");
}

}  // namespace qm::shell
