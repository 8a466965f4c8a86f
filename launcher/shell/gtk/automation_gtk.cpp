#include "shell/gtk/automation_gtk.h"

#include <cstdio>

namespace qm::shell {

AutomationHook::AutomationHook(WebKitWebContext* web_context, WebKitWebView* main_view, std::string name,
                               std::string version)
    : view_(main_view), name_(std::move(name)), version_(std::move(version)) {
    started_ = SignalConnection(web_context, "automation-started", G_CALLBACK(on_started), this);
}

AutomationHook::~AutomationHook() {
    sessions_.clear();
    started_.disconnect();
}

void AutomationHook::on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    auto* hook = static_cast<AutomationHook*>(self);
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(hook->version_.c_str(), "%u.%u.%u", &major, &minor, &micro);
    // The driver matches a session's requested browser name and version against these.
    auto info = GRef<WebKitApplicationInfo>::adopt(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), hook->name_.c_str());
    webkit_application_info_set_version(info.get(), major, minor, micro);
    webkit_automation_session_set_application_info(session, info.get());
    hook->sessions_.emplace_back(session, "create-web-view", G_CALLBACK(on_create_web_view), hook);
}

WebKitWebView* AutomationHook::on_create_web_view(WebKitAutomationSession*, gpointer self) {
    // The launcher has one window; the driver works in it rather than in a new one.
    return static_cast<AutomationHook*>(self)->view_;
}

}  // namespace qm::shell
