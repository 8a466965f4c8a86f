// The running shell on GTK and WebKitGTK: the window, its web view and the IPC host, made when
// the event loop is ready. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "shell/app_core.h"
#include "shell/event_listeners.h"
#include "shell/gtk/ipc_host_gtk.h"
#include "shell/gtk/main_window_gtk.h"
#include "shell/gtk/presence_gtk.h"
#include "shell/gtk/web_view_gtk.h"

namespace qm::shell {

class Runtime {
public:
    // Creates the window with its web view; the page is not loaded yet.
    static Result<std::unique_ptr<Runtime>> create(AppHandle::Core& core);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void load_page();
    void drain_events();

    const Config& config() const { return *core_.config; }
    WebKitWebContext* web_context() const { return web_context_.get(); }
    MainWindow& window() { return *window_; }
    WebView& web_view() { return *view_; }
    EventListeners& listeners() { return listeners_; }
    AppHandle handle() const { return AppHandle(core_.shared_from_this()); }

private:
    explicit Runtime(AppHandle::Core& core) : core_(core) {}
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

    AppHandle::Core& core_;  // owns this runtime
    EventListeners listeners_;
    GRef<WebKitWebContext> web_context_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<IpcHost> ipc_;
    std::unique_ptr<WebView> view_;
    std::vector<std::unique_ptr<Extension::Attachment>> attachments_;
    std::unique_ptr<Presence> presence_;
    SignalConnection load_changed_;
};

}  // namespace qm::shell
