/*
 * Builds the call gate from the core's command handler, plugins and grants, and filters queued
 * events down to those with a listener. The routes make an AppHandle for each call from a plain
 * reference to the core, so the gate itself does not keep the core alive.
 */
#include "shell/gate_wiring.h"

#include <set>
#include <utility>

namespace qm::shell {

CallGate make_gate(AppHandle::Core& core, OperationGroups groups) {
    auto handle = [&core] { return AppHandle(core.shared_from_this()); };
    auto commands = [&core, handle](const std::string& name, nlohmann::json args, Responder& responder) {
        if (!core.commands) return false;
        Call call{name, std::move(args), std::move(responder)};
        bool handled = core.commands(call, handle());
        // An unknown command leaves the responder to the gate, which answers "not found".
        if (!handled) responder = std::move(call.responder);
        return handled;
    };
    for (const auto& plugin : core.plugins) {
        Plugin* route = plugin.get();
        // A plugin whose group name is already in the map replaces that route, so of two plugins
        // with one name the later wins.
        groups[std::string(route->group())] = [handle, route](std::string_view operation, const nlohmann::json& args,
                                                              Responder& responder) {
            return route->handle(operation, args, responder, handle());
        };
    }
    // Stays empty when the window's label has no entry in the grants.
    std::set<std::string> granted;
    if (auto found = core.config->grants.find(core.config->window.label); found != core.config->grants.end())
        granted = found->second;
    return CallGate(core.key.value(), std::move(granted), std::move(commands), std::move(groups));
}

std::vector<PendingEvent> events_to_deliver(EventQueue& queue, const EventListeners& listeners) {
    std::vector<PendingEvent> listened;
    for (PendingEvent& event : queue.take_all()) {
        if (listeners.any_for(event.name)) listened.push_back(std::move(event));
    }
    return listened;
}

}  // namespace qm::shell
