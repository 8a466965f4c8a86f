// Lets WebKitWebDriver drive the launcher's own window (automation builds only).
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "shell/gtk/g_ref.h"

namespace qm::shell {

class AutomationHook {
public:
    // Every session the driver starts gets the main view as its browsing context.
    AutomationHook(WebKitWebContext* web_context, WebKitWebView* main_view, std::string name, std::string version);
    ~AutomationHook();
    AutomationHook(const AutomationHook&) = delete;
    AutomationHook& operator=(const AutomationHook&) = delete;

private:
    static void on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

    WebKitWebView* view_;  // owned by the runtime, which owns this hook
    std::string name_, version_;
    SignalConnection started_;
    std::vector<SignalConnection> sessions_;
};

}  // namespace qm::shell
