/*
 * Lets WebKitWebDriver drive the launcher's existing window. Attaching creates a hook that allows
 * automation on the web context and waits for sessions; a started session is told the
 * application's name and version and gets a handler that returns the main view when the driver
 * asks for one. The hook owns the signal connections, so both handlers stop working when it goes.
 */
#include "shell/gtk/automation_gtk.h"

#include <cstdio>
#include <cstdlib>

#include "shell/automation.h"
#include "shell/gtk/runtime_gtk.h"
#include "shell/page_recorder.h"

namespace qm::shell {

std::vector<std::string_view> AutomationExtension::document_scripts() const { return {page_recorder_script()}; }

bool AutomationExtension::driven_by_webdriver() const {
    // WebKitWebDriver starts the browser with this variable naming its inspector server.
    return std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
}

std::unique_ptr<Extension::Attachment> AutomationExtension::attach(Runtime& runtime) {
    return std::make_unique<AutomationHook>(runtime);
}

AutomationHook::AutomationHook(Runtime& runtime) : runtime_(runtime) {
    webkit_web_context_set_automation_allowed(runtime.web_context(), TRUE);
    started_ = SignalConnection(runtime.web_context(), "automation-started", G_CALLBACK(on_started), this);
}

AutomationHook::~AutomationHook() {
    // The handlers receive this hook as their data, so they are disconnected before its members
    // are destroyed.
    sessions_.clear();
    started_.disconnect();
}

void AutomationHook::on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    auto* hook = static_cast<AutomationHook*>(self);
    const Config& config = hook->runtime_.config();
    unsigned major = 0, minor = 0, micro = 0;
    // "1.4.2" fills all three numbers; parts that do not parse stay 0, so "1.4" gives 1, 4, 0.
    std::sscanf(config.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    // The driver matches a session's requested browser name and version against these.
    auto info = GRef<WebKitApplicationInfo>::adopt(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), config.product_name.c_str());
    webkit_application_info_set_version(info.get(), major, minor, micro);
    webkit_automation_session_set_application_info(session, info.get());
    // The connection references its session and stays in the list until the hook goes.
    hook->sessions_.emplace_back(session, "create-web-view", G_CALLBACK(on_create_web_view), hook);
}

WebKitWebView* AutomationHook::on_create_web_view(WebKitAutomationSession*, gpointer self) {
    // The launcher has one window; the driver works in it rather than in a new one.
    return static_cast<AutomationHook*>(self)->runtime_.web_view().gtk();
}

void AutomationHook::navigation_refused(std::string_view address) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "automation: refused a navigation to %.*s\n", static_cast<int>(address.size()), address.data());
}

std::unique_ptr<Extension> automation_extension() { return std::make_unique<AutomationExtension>(); }

}  // namespace qm::shell
