#include "shell/gtk/runtime_gtk.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "shell/app_origin.h"
#include "shell/builtin_groups.h"
#include "shell/end_process.h"
#include "shell/gate_wiring.h"
#include "shell/instance.h"

namespace qm::shell {

namespace {

[[noreturn]] void fail_start(const std::string& report) {
    std::fprintf(stderr, "%s\n", report.c_str());
    end_process(101);
}

gboolean start(gpointer data) {
    auto& core = **static_cast<std::shared_ptr<AppHandle::Core>*>(data);
    auto runtime = Runtime::create(core);
    if (!runtime) fail_start("Failed to create the window: " + runtime.error().message);
    core.runtime.reset(std::move(runtime).value().release());
    if (core.setup) {
        AppHandle app(core.shared_from_this());
        auto ready = core.setup(app);
        if (!ready) fail_start("Failed to setup app: " + ready.error().message);
    }
    // Shown only now, so that a failed setup shows nothing; the page, and so every call from
    // it, comes only after setup has returned.
    core.runtime->window().present();
    core.runtime->load_page();
    return G_SOURCE_REMOVE;
}

}  // namespace

Result<std::unique_ptr<Runtime>> Runtime::create(AppHandle::Core& core) {
    std::unique_ptr<Runtime> runtime(new Runtime(core));
    QM_TRY(runtime->web_context_, make_web_context(core.weak_from_this()));
    std::vector<std::string_view> extra_scripts;
    Driver driver = Driver::Person;
    for (const auto& extension : core.extensions) {
        runtime->attachments_.push_back(extension->attach(*runtime));
        for (auto script : extension->document_scripts()) extra_scripts.push_back(script);
        if (extension->driven_by_webdriver()) driver = Driver::WebDriver;
    }
    runtime->window_ =
        std::make_unique<MainWindow>(core.config->window, core.config->default_icon, [] { gtk_main_quit(); });
    runtime->ipc_ =
        std::make_unique<IpcHost>(core.page_script, extra_scripts, make_gate(core, builtin_groups(*runtime)));
    // The view is the window's only content, so closing it closes the launcher.
    runtime->view_ =
        std::make_unique<WebView>(runtime->web_context_.get(), runtime->ipc_->content(), core.config->window, driver,
                                  [window = runtime->window_.get()] { window->close(); },
                                  [attachments = &runtime->attachments_](std::string_view address) {
                                      for (const auto& attachment : *attachments) attachment->navigation_refused(address);
                                  });
    runtime->ipc_->attach(runtime->view_->gtk());
    runtime->load_changed_ =
        SignalConnection(runtime->view_->gtk(), "load-changed", G_CALLBACK(on_load_changed), runtime.get());
    runtime->window_->set_content(GTK_WIDGET(runtime->view_->gtk()));
    if (!core.instance_app_id.empty()) {
        runtime->presence_ = std::make_unique<Presence>(
            core.instance_app_id, [window = runtime->window_.get()] { window->bring_to_front(); });
    }
    return runtime;
}

void RuntimeDeleter::operator()(Runtime* runtime) const { delete runtime; }

Runtime::~Runtime() {
    load_changed_.disconnect();
    presence_.reset();
    attachments_.clear();
    // The view goes before the window that holds it, and the IPC host after the view.
    view_.reset();
    window_.reset();
    ipc_.reset();
}

void Runtime::load_page() { webkit_web_view_load_uri(view_->gtk(), app_url(core_.config->window.url).c_str()); }

void Runtime::drain_events() {
    for (const PendingEvent& event : events_to_deliver(core_.events, listeners_)) deliver_event(view_->gtk(), event);
}

void Runtime::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // The listeners belonged to the document that is being replaced.
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<Runtime*>(self)->listeners_.clear();
}

void schedule_event_drain(std::weak_ptr<AppHandle::Core> core) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto core = static_cast<std::weak_ptr<AppHandle::Core>*>(data)->lock();
            if (!core) return G_SOURCE_REMOVE;
            if (core->runtime) {
                core->runtime->drain_events();
            } else {
                // No page yet, so nobody listens.
                core->events.take_all();
            }
            return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<AppHandle::Core>(std::move(core)),
        [](gpointer data) { delete static_cast<std::weak_ptr<AppHandle::Core>*>(data); });
}

void run_main_loop(std::shared_ptr<AppHandle::Core> core) {
    // Read before the toolkit starts any thread: taking it edits the environment.
    const auto restarting = take_restart_origin();
    // The launcher has no command-line options; GTK must not read any either.
    if (!gtk_init_check(nullptr, nullptr)) fail_start("Failed to start: cannot open the display");
    settle_instance(*core, restarting);
    g_idle_add_full(G_PRIORITY_DEFAULT, start, new std::shared_ptr<AppHandle::Core>(core),
                    [](gpointer data) { delete static_cast<std::shared_ptr<AppHandle::Core>*>(data); });
    gtk_main();
    end_process(0);
}

}  // namespace qm::shell
