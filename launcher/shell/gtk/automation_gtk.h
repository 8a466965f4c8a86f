// WebKitWebDriver's hold on the launcher's own window: the extension of the automation build.
#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "shell/gtk/g_ref.h"
#include "shell/shell.h"

namespace qm::shell {

class AutomationExtension final : public Extension {
public:
    std::vector<std::string_view> document_scripts() const override;
    bool driven_by_webdriver() const override;
    // Allows automation on the web context; every session the driver starts gets the main
    // view as its browsing context.
    std::unique_ptr<Attachment> attach(Runtime& runtime) override;
};

class AutomationHook final : public Extension::Attachment {
public:
    explicit AutomationHook(Runtime& runtime);
    ~AutomationHook() override;
    AutomationHook(const AutomationHook&) = delete;
    AutomationHook& operator=(const AutomationHook&) = delete;

    // Says so on the output: the tests wait for this line, as the page shows nothing.
    void navigation_refused(std::string_view address) override;

private:
    static void on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

    Runtime& runtime_;  // owns this hook
    SignalConnection started_;
    std::vector<SignalConnection> sessions_;
};

}  // namespace qm::shell
