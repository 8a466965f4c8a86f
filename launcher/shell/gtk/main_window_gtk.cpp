/*
 * Builds a GTK window from a WindowConfig and carries out requests to show, move, minimize,
 * maximize or close it. The constructor leaves the window hidden with an empty overlay;
 * set_content fills the overlay and present shows the result. The life of the window ends in one
 * of two ways. When GTK destroys it, on_destroy lets go of window_ and reports the closing, and
 * later requests find window_ null and return. When the MainWindow is deleted first, the
 * destructor destroys the window without a report.
 */
#include "shell/gtk/main_window_gtk.h"

#include <utility>

namespace qm::shell {

namespace {

void set_icon(GtkWindow* window, const Icon& icon) {
    // A 32 by 32 icon must hold 32 * 32 * 4 = 4096 bytes. A negative side would wrap in this
    // unsigned product, so the signs are tested separately.
    auto size = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4;
    // An icon whose pixels do not fit its size is left out rather than read past its end.
    if (icon.width <= 0 || icon.height <= 0 || icon.rgba.size() != size) return;
    // g_bytes_new copies the pixels, so the pixbuf does not depend on how long the caller keeps
    // the icon.
    GRef<GBytes> pixels = GRef<GBytes>::adopt(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
    GRef<GdkPixbuf> pixbuf = GRef<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
    gtk_window_set_icon(window, pixbuf.get());
}

}  // namespace

MainWindow::MainWindow(const WindowConfig& config, const std::optional<Icon>& icon, std::function<void()> on_closed)
    : config_(config), on_closed_(std::move(on_closed)) {
    // GTK keeps top-level windows in its own list; this reference keeps ours until we let go.
    window_ = GRef<GtkWindow>::add_ref(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
    GtkWindow* window = window_.get();
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    // GDK_HINT_MIN_SIZE makes GTK read only the two minimum fields; the zeros in the rest of hints
    // set no limit.
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_decorated(window, config.decorations ? TRUE : FALSE);
    gtk_window_set_resizable(window, config.resizable ? TRUE : FALSE);
    gtk_window_set_deletable(window, config.closable ? TRUE : FALSE);
    gtk_window_set_accept_focus(window, TRUE);
    gtk_window_set_focus_on_map(window, config.focus ? TRUE : FALSE);

    if (icon) set_icon(window, *icon);

    overlay_ = GTK_OVERLAY(gtk_overlay_new());
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(overlay_));
    gtk_widget_show(GTK_WIDGET(overlay_));
    // In every other configuration border_ stays null, which on_state_changed has to allow for.
    if (config.resizable && !config.decorations) border_ = std::make_unique<ResizeBorder>(overlay_, window);

    // Both handlers get this object's address, so it must stay in place while they are connected.
    destroy_signal_ = SignalConnection(window, "destroy", G_CALLBACK(on_destroy), this);
    state_signal_ = SignalConnection(window, "window-state-event", G_CALLBACK(on_state_changed), this);
}

// The signals go first, so that destroying the window here does not enter on_destroy and
// on_closed_ is not called. The border goes while its grips still exist, because its destructor
// disconnects from them. After an earlier on_destroy, window_ is null and nothing is left to
// destroy.
MainWindow::~MainWindow() {
    destroy_signal_.disconnect();
    state_signal_.disconnect();
    border_.reset();
    if (window_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

void MainWindow::set_content(GtkWidget* content) {
    // This adds the overlay's single main child. The grips were added as overlay children, so they
    // lie above the content although they came first.
    gtk_container_add(GTK_CONTAINER(overlay_), content);
    gtk_widget_show(content);
}

void MainWindow::present() {
    if (!window_ || !config_.visible) return;
    gtk_widget_show(GTK_WIDGET(window_.get()));
    // Presenting also asks for the focus, so a window configured without it is only shown.
    if (config_.focus) gtk_window_present(window_.get());
}

void MainWindow::bring_to_front() {
    if (!window_) return;  // already closed
    gtk_window_present(window_.get());
}

void MainWindow::minimize() {
    if (!window_) return;  // already closed
    if (config_.minimizable) gtk_window_iconify(window_.get());
}

void MainWindow::toggle_maximize() {
    if (!window_) return;  // already closed
    if (!config_.maximizable) return;
    if (gtk_window_is_maximized(window_.get())) {
        gtk_window_unmaximize(window_.get());
    } else {
        gtk_window_maximize(window_.get());
    }
}

void MainWindow::close() {
    if (!window_) return;  // already closed
    // This acts like the user's close button: GTK delivers a delete event later from the main
    // loop, and its default handling destroys the window. So window_ is still set when this call
    // returns.
    if (config_.closable) gtk_window_close(window_.get());
}

void MainWindow::start_dragging(const ButtonPress& press) {
    if (!window_) return;  // already closed
    // Without a press there is no pointer to follow.
    if (press.button == 0) return;
    gtk_window_begin_move_drag(window_.get(), static_cast<gint>(press.button), press.x_root, press.y_root, press.time);
}

nlohmann::json MainWindow::facts() const {
    if (!window_) return nullptr;
    GtkWindow* window = window_.get();
    int width = 0, height = 0, x = 0, y = 0;
    gtk_window_get_size(window, &width, &height);
    gtk_window_get_position(window, &x, &y);
    GdkRectangle screen{};
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    // A window that is not realized yet has no GdkWindow, and the primary monitor stands in. With
    // no monitor at all, the screen size is reported as 0 by 0.
    GdkMonitor* monitor = gdk_window != nullptr ? gdk_display_get_monitor_at_window(display, gdk_window)
                                                : gdk_display_get_primary_monitor(display);
    if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &screen);
    return {
        {"decorated", gtk_window_get_decorated(window) != FALSE},
        {"width", width},
        {"height", height},
        {"minWidth", config_.min_width},
        {"minHeight", config_.min_height},
        {"x", x},
        {"y", y},
        {"screenWidth", screen.width},
        {"screenHeight", screen.height},
        {"maximized", gtk_window_is_maximized(window) != FALSE},
    };
}

// Runs before GTK destroys the child widgets, so the border can still disconnect from its grips.
// window_ is cleared before the callback, so a request made from there finds the window closed.
// The exchange empties on_closed_ before the call, which keeps it to a single run.
void MainWindow::on_destroy(GtkWidget*, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    window->destroy_signal_.disconnect();
    window->state_signal_.disconnect();
    window->border_.reset();
    window->window_.reset();
    if (auto closed = std::exchange(window->on_closed_, nullptr)) closed();
}

gboolean MainWindow::on_state_changed(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    if (window->border_) {
        // new_window_state holds the full state, not just what changed, so leaving fullscreen for
        // a maximized window keeps the grips off.
        bool maximized = (event->new_window_state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) != 0;
        window->border_->set_enabled(!maximized);
    }
    // FALSE lets GTK's own handling of the event go on.
    return FALSE;
}

}  // namespace qm::shell
