#include "shell/gtk/presence_gtk.h"

#include "shell/app_core.h"

namespace qm::shell {

namespace {

GRef<GtkApplication> registered(const std::string& app_id) {
    if (!g_application_id_is_valid(app_id.c_str())) return {};
    auto app = GRef<GtkApplication>::adopt(gtk_application_new(app_id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(app.get()), nullptr, &error)) {
        g_clear_error(&error);
        return {};
    }
    return app;
}

}  // namespace

Presence::Presence(const std::string& app_id, std::function<void()> on_request) : on_request_(std::move(on_request)) {
    app_ = registered(app_id);
    if (app_) activate_ = SignalConnection(app_.get(), "activate", G_CALLBACK(on_activate), this);
}

Presence::~Presence() { activate_.disconnect(); }

void Presence::on_activate(GApplication*, gpointer self) {
    if (auto& request = static_cast<Presence*>(self)->on_request_) request();
}

bool present_running_instance(const std::string& app_id) {
    auto app = registered(app_id);
    if (!app) return false;
    // Kept until the process ends, which follows at once: a registered application that is let
    // go only warns that it did not unregister.
    GApplication* kept = G_APPLICATION(app.release());
    if (!g_application_get_is_remote(kept)) return false;
    // The request carries the start's notification id, so the desktop lets the window come
    // to the front.
    g_application_activate(kept);
    // The request is only queued on the bus connection: it must leave before the process ends.
    if (GDBusConnection* bus = g_application_get_dbus_connection(kept))
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    return true;
}

}  // namespace qm::shell
