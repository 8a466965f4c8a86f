// The web view side of IPC: the page scripts, the script message handler whose messages go
// through the call gate, the replies, and event delivery.
#pragma once

#include <webkit2/webkit2.h>

#include <span>
#include <string>
#include <string_view>

#include "shell/call_gate.h"
#include "shell/event_queue.h"
#include "shell/gtk/g_ref.h"

namespace qm::shell {

class IpcHost {
public:
    // extra_scripts run at document start in the top frame, before the IPC script.
    IpcHost(const std::string& page_script, std::span<const std::string_view> extra_scripts, CallGate gate);
    ~IpcHost();
    IpcHost(const IpcHost&) = delete;
    IpcHost& operator=(const IpcHost&) = delete;

    WebKitUserContentManager* content() const { return content_.get(); }
    // The view whose page the messages come from; it outlives this host's use of it.
    void attach(WebKitWebView* view) { view_ = view; }

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self);

    GRef<WebKitUserContentManager> content_;
    CallGate gate_;
    WebKitWebView* view_ = nullptr;
    SignalConnection message_signal_;
};

// Hands one event to the page's listeners through a fixed function; the payload travels as an
// argument.
void deliver_event(WebKitWebView* view, const PendingEvent& event);

}  // namespace qm::shell
