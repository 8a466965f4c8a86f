// How the page's calls and the shell's events are wired, whatever the backend: the backend
// carries messages to and from its web view and leaves every decision to these.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/app_core.h"
#include "shell/call_gate.h"
#include "shell/event_listeners.h"
#include "shell/event_queue.h"

namespace qm::shell {

using OperationGroups = std::map<std::string, CallGate::OperationRoute, std::less<>>;

// The gate of the configured window: commands go to the launcher's handler, an operation
// group to the shell's own routes (`builtin`) or to the plugin that claims it, and only what
// the configuration grants that window passes. The core outlives the gate.
CallGate make_gate(AppHandle::Core& core, OperationGroups builtin);

// The queued events, in push order, that the page listens to; the rest are dropped, as nobody
// would receive them.
std::vector<PendingEvent> events_to_deliver(EventQueue& queue, const EventListeners& listeners);

}  // namespace qm::shell
